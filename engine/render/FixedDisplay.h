#pragma once
#include "engine/render/DisplaySource.h"

namespace tw {

// A screen whose report never changes: the desktop window, or the phone that --insets plays.
class FixedDisplay final : public DisplaySource {
public:
    explicit FixedDisplay(DisplayReport report = {}) : report_(report) {}
    DisplayReport Read() override { return report_; }

private:
    DisplayReport report_;
};

}  // namespace tw
