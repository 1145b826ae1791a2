#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "game/progression/SceneLoadBar.h"

// The start-up screen's bar. It fills over kFillSeconds while the first real scene loads in the
// background, and lets that scene in after kHoldSeconds; with the tables coming from the data
// server, not before the data manager has every table (from the server, or the shipped copies
// standing in for the ones it failed).
class StartGameBar : public SceneLoadBar {
public:
    static constexpr float kFillSeconds = 3.f;
    static constexpr float kHoldSeconds = 3.f;

    std::string toSceneName = "MainMenu";

    void Start() override;
    // Starts the same background load and loading routine as the first frame.
    void LoadSceneMain();

private:
    tw::Routine LoadingRoutine();
};
