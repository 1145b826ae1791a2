#include "game/progression/PlaceholderScreen.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Text.h"
#include "game/data/GameIcons.h"
#include "game/progression/TitleArt.h"
#include "game/ui/framework/ScreenDefinition.h"

void BuildPlaceholderScreen(std::string_view title) {
    tw::GameObject& root = TitleArt::MakeCanvas(std::string(title) + " Screen");
    TitleArt::Backdrop(root);
    TitleArt::Title(root, std::string(title), {0, -200}, 120);
    TitleArt::Label(root, "Note", "coming soon", {0.5f, 0.5f}, {0, -60}, {900, 80}, 44,
                    GameIcons::FromHex(GameIcons::Palette::kHeroRing));
}

void RegisterPlaceholderScreenTemplate(UI::ScreenManager::labels id, std::string_view title) {
    const std::string path = UI::ScreenManager::TemplatePath(id);
    if (tw::Resources::Load(path)) return;  // the real screen is there
    tw::Resources::Register(path, [id, name = std::string(title)](tw::GameObject& root) {
        root.AddComponent<UI::ScreenDefinition>().ID = id;
        TitleArt::Backdrop(root);
        TitleArt::Title(root, name, {0, -200}, 120);
        TitleArt::Label(root, "Note", "coming soon", {0.5f, 0.5f}, {0, -60}, {900, 80}, 44,
                        GameIcons::FromHex(GameIcons::Palette::kHeroRing));
    });
}
