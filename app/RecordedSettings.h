#pragma once
#include <string>
#include <utility>
#include <vector>

#include "app/AppOptions.h"
#include "engine/platform/RunRecording.h"

// The settings of a run that a recording keeps, so that its replay plays the same game: which
// pilot runs, the popup opened over the menu, developer keys, the local services' files, and
// the screen's size and insets in pixels (taps land on the same widgets).
std::vector<std::pair<std::string, std::string>> RecordedSettings(const AppOptions& options,
                                                                  int screenWidth,
                                                                  int screenHeight);

// Puts a recording's settings into `options`; the reason when one cannot be read, else empty.
std::string ApplyRecordedSettings(const tw::RunRecording& run, AppOptions& options);

// No folder there, or one without entries.
bool IsEmptyFolder(const std::string& dir);
