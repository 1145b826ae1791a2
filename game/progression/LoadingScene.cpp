/*
 * Assembles the loading screen on one canvas and attaches a LoadingBar to it, which needs no
 * further call: its own Awake and Start prepare the match line-up, begin the load and time the
 * switch to the next scene.
 */
#include "game/progression/LoadingScene.h"

#include "engine/core/GameObject.h"
#include "game/art/Palette.h"
#include "game/art/TitleArt.h"
#include "game/art/HeroRoster.h"
#include "game/progression/LoadingBar.h"

void BuildLoadingScene() {
    tw::GameObject& root = TitleArt::MakeCanvas("LoadingScreen");
    TitleArt::Backdrop(root);
    TitleArt::Ragdoll(root, {0, 60}, 360, kHeroRoster[0].tint, /*spin=*/true);
    TitleArt::Label(root, "Caption", "LOADING", {0.5f, 0}, {0, 325}, {900, 90}, 64,
                    Palette::FromHex(Palette::kGold))
        .SetOutline(Palette::FromHex(Palette::kInk), 5);
    LoadingBar& bar = root.AddComponent<LoadingBar>();
    bar.view = ProgressBarView::Build(root, {0, 215}, {1040, 60});  // clear of a bottom banner
}
