#include "game/progression/PlaceholderScreen.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/data/GameIcons.h"
#include "game/progression/TitleArt.h"

void BuildPlaceholderScreen(std::string_view title) {
    tw::GameObject& root = TitleArt::MakeCanvas(std::string(title) + " Screen");
    TitleArt::Backdrop(root);
    TitleArt::Title(root, std::string(title), {0, -200}, 120);
    TitleArt::Label(root, "Note", "coming soon", {0.5f, 0.5f}, {0, -60}, {900, 80}, 44,
                    GameIcons::FromHex(GameIcons::Palette::kHeroRing));
}
