#pragma once
#include <memory>

#include "engine/render/DisplaySource.h"

namespace tw {

// The phone's safe area and density, read from SDL's Java activity through JNI: the window's
// display cut-out (API 28 and up; none below) and DisplayMetrics.density. Defined in the Android
// build only (AndroidDisplay.cpp); the desktop tests build that file as the phone does.
std::unique_ptr<DisplaySource> MakeAndroidDisplay();

}  // namespace tw
