#pragma once
#include "engine/time/TimeSpan.h"

namespace UI {

// A duration as the designer types it in the component's settings.
struct TimeInfo {
    int hh = 1;
    int mm = 0;
    int ss = 0;

    tw::TimeSpan Span() const { return tw::TimeSpan(hh, mm, ss); }
};

}  // namespace UI
