#pragma once
#include "engine/render/Screen.h"

namespace tw {

// What the platform says about the screen beyond its size.
struct DisplayReport {
    ScreenInsets insets;  // pixels taken by cut-outs and rounded corners at each side
    float density = 1;    // pixels per density-independent pixel (dp); 1 on a desktop
    constexpr bool operator==(const DisplayReport&) const = default;
};

// Where the render system learns the screen's safe area and density: the phone's window on
// Android (AndroidDisplay), the command line on desktop (FixedDisplay), a fake in tests. It is
// asked again after the screen turns or changes size, so a report may change between reads.
class DisplaySource {
public:
    virtual ~DisplaySource() = default;
    virtual DisplayReport Read() = 0;
};

}  // namespace tw
