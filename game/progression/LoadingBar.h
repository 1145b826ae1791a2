#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "game/progression/SceneLoadBar.h"

// The bar of "LoadingScene", the stop between the menu and a match. On creation it prepares the
// enemies of the saved game level in the runtime record; it fills in kFillSeconds and switches
// to toSceneName after kHoldSeconds.
class LoadingBar : public SceneLoadBar {
public:
    static constexpr float kFillSeconds = 1.f;
    static constexpr float kHoldSeconds = 3.f;

    // The scene to open next; callers set it just before loading "LoadingScene". It keeps its
    // last value for the rest of the run.
    static inline std::string toSceneName = "MainMenu";

    void Awake() override;
    void Start() override;
    // The same background load and loading routine as the first frame, without stopping the
    // music.
    void LoadSceneMain();

private:
    tw::Routine LoadingRoutine();
    // A frame in, with the bar showing: builds the popup that ends the coming match, then paints
    // its fighters' figures one a frame, so that neither the match's first frame nor its last
    // has to.
    tw::Routine PrepareMatch();
};
