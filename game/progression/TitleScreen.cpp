/*
 * Puts the start screen together on a single canvas, art first and then the loading bar, whose
 * component sits on the canvas root itself.
 */
#include "game/progression/TitleScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/art/Palette.h"
#include "game/art/TitleArt.h"
#include "game/art/HeroRoster.h"
#include "game/progression/StartGameBar.h"

StartGameBar& BuildTitleScreen() {
    tw::GameObject& root = TitleArt::MakeCanvas("StartScreen");
    TitleArt::Backdrop(root);
    TitleArt::Ragdoll(root, {0, 0}, 500, kHeroRoster[0].tint, /*spin=*/true);
    TitleArt::Title(root, "TUMBLEWELD", {0, -170}, 168);
    tw::Text& tagline = TitleArt::Label(root, "Tagline", "RAGDOLL BRAWLS", {0.5f, 1}, {0, -300},
                                        {900, 70}, 46, Palette::FromHex(Palette::kHeroRing));
    tagline.SetOutline(Palette::FromHex(Palette::kInk), 4);

    StartGameBar& bar = root.AddComponent<StartGameBar>();
    // The bar draws through this view once its load begins, so it is set before the bar is handed
    // back.
    bar.view = ProgressBarView::Build(root, {0, 215}, {1040, 60});  // clear of a bottom banner
    return bar;
}
