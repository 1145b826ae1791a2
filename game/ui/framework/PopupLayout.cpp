/*
 * Builds the parts popups share: a frame of dimmer, panel and title, then buttons and labels
 * placed from their parent's centre. BuildFrame comes first, as it returns the panel for the rest
 * to go on and gives the popup the references its opening and closing work with.
 */
#include "game/ui/framework/PopupLayout.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/art/Palette.h"
#include "game/ui/framework/PopupDefinition.h"
#include "game/ui/framework/UIButton.h"

namespace UI::PopupLayout {

tw::Color PanelColor() {
    return Palette::FromHex(Palette::kPanel);
}
tw::Color GoColor() {
    return Palette::FromHex(Palette::kGo);
}
tw::Color StopColor() {
    return Palette::FromHex(Palette::kStop);
}
tw::Color VideoColor() {
    return Palette::FromHex(Palette::kVideo);
}
tw::Color PlainColor() {
    return Palette::FromHex(Palette::kPlain);
}

tw::GameObject& BuildFrame(tw::GameObject& root, PopupDefinition& popup, tw::Vec2 size,
                           const std::string& title) {
    // The popup sits inside the safe area; its dimmer still covers the whole screen.
    tw::Image& dimmer = tw::UiFactory::CreateImage(root, "Background", tw::Color::Clear());
    tw::UiFactory::RectOf(dimmer.gameObject()).Stretch();
    dimmer.gameObject().AddComponent<tw::SafeAreaFitter>(tw::SafeAreaFitter::Mode::Bleed);
    // Made after the dimmer, so it is drawn above it. A requested 1700 x 900 is cut to 1600 x 800;
    // lifted by 50, that height runs from 350 below the middle to 450 above, which still fits the
    // 470 above the middle of a 940-unit screen.
    tw::Image& panel = tw::UiFactory::CreatePanel(root, "Panel", PanelColor(), 36);
    tw::UiFactory::RectOf(panel.gameObject())
        .Place({0.5f, 0.5f}, {std::min(size.x, kSafeWidth), std::min(size.y, kMaxPanelHeight)},
               {0, kBannerLift});
    tw::Text& t = tw::UiFactory::CreateText(panel.gameObject(), "Title", title, 64,
                                            Palette::FromHex(Palette::kGold));
    tw::UiFactory::RectOf(t.gameObject()).Place({0.5f, 1}, {size.x - 80, 100}, {0, -24});
    // Set both before the popup wakes: Awake adds the tap handler only to a dimmer it finds, and
    // OnCompleted skips the bounce without a panel.
    popup.Popup = panel.gameObject();
    popup.background = dimmer;
    return panel.gameObject();
}

tw::Button& AddButton(tw::GameObject& parent, const std::string& name, const std::string& label,
                      tw::Color color, tw::Vec2 size, tw::Vec2 pos, std::function<void()> onClick) {
    // The game's own button, so every choice of a popup clicks when pressed, as the menus' do.
    UIButton& b = CreateUIButton(parent, name, label, color, size);
    tw::UiFactory::RectOf(b.gameObject()).Place({0.5f, 0.5f}, size, pos);
    // The label is looked up by its child name; if none is found, the button still works but keeps
    // the text settings it was created with.
    if (tw::Transform* text = b.transform().Find("Text"))
        if (tw::Text* t = text->gameObject().GetComponent<tw::Text>()) {
            t->SetRichText(true);
            t->SetFontSize(kButtonFontSize);
        }
    b.onClick.AddListener(std::move(onClick));
    return b;
}

tw::Button& ClicksInHandler(tw::Button& button) {
    // AddButton returns the base type, so the cast gets back to the press sound's switch; any
    // other kind of button passes through unchanged.
    if (auto* game = dynamic_cast<UIButton*>(&button)) game->clickOnPress = false;
    return button;
}

tw::Text& AddText(tw::GameObject& parent, const std::string& name, const std::string& text,
                  float fontSize, tw::Vec2 size, tw::Vec2 pos) {
    tw::Text& t = tw::UiFactory::CreateText(parent, name, text, fontSize);
    // Markup tags in `text` are read as formatting instead of being shown.
    t.SetRichText(true);
    tw::UiFactory::RectOf(t.gameObject()).Place({0.5f, 0.5f}, size, pos);
    return t;
}

}  // namespace UI::PopupLayout
