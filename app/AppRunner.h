#pragma once
#include "app/AppOptions.h"

// Builds the engine with the backends the options ask for and runs the game; returns the exit code.
int RunApp(const AppOptions& options);
