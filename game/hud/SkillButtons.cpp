/*
 * Builds the skill buttons from a table whose rows give the icon, ring colour, use method and HUD
 * arrays of each skill. Build passes each layout's control to BuildLayout, which lays a
 * canvas-sized panel under it and places one button per row in the corner opposite the joystick.
 * Each button enters its overlay and count text in the HUD's parts, where GameplayUI later finds
 * them to change fills and counts, and a tap calls the row's method on the HUD. Both controls must
 * be set in the parts beforehand, as a missing one gets no buttons.
 */
#include "game/hud/SkillButtons.h"
#include "game/ui/framework/UIButton.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Shapes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/art/GameIcons.h"
#include "game/art/Palette.h"
#include "game/hud/GameplayUI.h"

namespace SkillButtons {
namespace {

using tw::Vec2;

// Clear of the screen's rounded corners and cut-outs at the sides, and of the ad banner
// (120 units) at the foot.
constexpr float kSideInset = 70;
constexpr float kGap = 34;
constexpr float kBadge = 74;

// The member pointers let BuildButton serve all the skills without a switch: use is called on a
// tap, overlays and counts choose the HudParts arrays to fill.
struct Skill {
    const char* name;
    tw::SpriteRef (*icon)();
    uint32_t ring;
    void (GameplayUI::*use)();
    std::vector<tw::Ref<tw::Image>> HudParts::*overlays;
    std::vector<tw::Ref<tw::Text>> HudParts::*counts;
};

// From the corner outwards: the heal nearest the thumb.
const Skill kSkills[] = {
    {"HealthUp", &GameIcons::BoosterHealth, 0xFF6A7E, &GameplayUI::UsingHealthUpSkill,
     &HudParts::healthUpSkillBg, &HudParts::healthUpCount},
    {"PowerUp", &GameIcons::BoosterPower, 0xFFB14D, &GameplayUI::UsingPowerUpSkill,
     &HudParts::powerUpSkillBg, &HudParts::powerUpCount},
    {"Weapon", &GameIcons::BoosterWeapon, 0x5C95FF, &GameplayUI::UsingWeaponSkill,
     &HudParts::weaponSkillBg, &HudParts::weaponCount},
};

tw::Color Hex(uint32_t rgb, float a = 1) {
    return Palette::FromHex(rgb, a);
}

// Raycasts are off so that a tap on the decoration reaches the button face under it.
tw::Image& Decor(tw::GameObject& parent, const std::string& name, tw::Color color,
                 tw::SpriteRef sprite) {
    tw::Image& img = tw::UiFactory::CreateImage(parent, name, color, std::move(sprite));
    img.SetRaycastTarget(false);
    return img;
}

// A node covering the whole canvas under `control`, whatever part of it the control spans.
tw::GameObject& FullCanvasUnder(tw::GameObject& control) {
    tw::GameObject& panel = tw::UiFactory::CreateNode(control, "SkillButtons");
    const tw::RectTransform& c = tw::UiFactory::RectOf(control);
    const Vec2 lo = c.anchorMin(), hi = c.anchorMax();
    const Vec2 span{hi.x - lo.x, hi.y - lo.y};
    auto& rt = tw::UiFactory::RectOf(panel);
    // Undoes the control's anchors. A control spanning x 0.5 to 1 gives -0.5/0.5 = -1 and 0.5/0.5
    // = 1, which reaches back over the left half. Only anchors count here, so the control's own
    // offsets would shift the panel. A zero span falls back to 0 and 1.
    rt.SetAnchors({span.x > 0 ? -lo.x / span.x : 0, span.y > 0 ? -lo.y / span.y : 0},
                  {span.x > 0 ? (1 - lo.x) / span.x : 1, span.y > 0 ? (1 - lo.y) / span.y : 1});
    rt.SetOffsetMin({});
    rt.SetOffsetMax({});
    return panel;
}

void BuildButton(GameplayUI& ui, tw::GameObject& panel, const Skill& skill, int slot,
                 bool onRight) {
    const float side = onRight ? 1.f : 0.f;
    // Distance of the button's centre from the side edge: 70 + 85 = 155 for slot 0, then 204 more
    // per slot, so 359 and 563.
    const float fromCorner = kSideInset + kDiameter / 2 + slot * (kDiameter + kGap);
    tw::Image& face = tw::UiFactory::CreateImage(panel, skill.name, Hex(Palette::kInk, 0.85f),
                                                 tw::Shapes::Circle(128));
    tw::UiFactory::RectOf(face.gameObject())
        .Place({side, 0}, {kDiameter, kDiameter},
               {onRight ? -fromCorner : fromCorner, kFootInset + kDiameter / 2}, {0.5f, 0.5f});
    tw::UiFactory::RectOf(
        Decor(face.gameObject(), "Ring", Hex(skill.ring), tw::Shapes::Ring(128, 10)).gameObject())
        .Stretch();
    tw::Image& icon = Decor(face.gameObject(), "Icon", tw::Color::White(), skill.icon());
    icon.SetPreserveAspect(true);
    tw::UiFactory::RectOf(icon.gameObject())
        .Place({0.5f, 0.5f}, Vec2{kDiameter, kDiameter} * 0.72f);

    // Drawn over the icon, shrinking clockwise from the top while the skill is blocked.
    tw::Image& overlay =
        Decor(face.gameObject(), "Overlay", Hex(0x000000, 0.62f), tw::Shapes::Circle(128));
    overlay.MakeRadialFill(tw::FillOrigin::Top, true);
    overlay.SetFillAmount(0);
    tw::UiFactory::RectOf(overlay.gameObject()).Stretch();

    // The badge: child 0 the count, child 1 the empty marker.
    tw::Image& rim =
        Decor(face.gameObject(), "BadgeRim", Hex(Palette::kGold), tw::Shapes::Circle(64));
    tw::UiFactory::RectOf(rim.gameObject()).Place({0.86f, 0.86f}, {kBadge, kBadge});
    tw::Image& badge = Decor(rim.gameObject(), "Badge", Hex(Palette::kInk), tw::Shapes::Circle(64));
    tw::UiFactory::RectOf(badge.gameObject()).Stretch(5, 5, 5, 5);
    // The count must be created before the empty marker: ShowCounts finds the marker as child 1 of
    // the count's parent.
    tw::Text& count = tw::UiFactory::CreateText(badge.gameObject(), "Count", "0", 44);
    count.SetBold(true);
    count.SetRaycastTarget(false);
    tw::UiFactory::RectOf(count.gameObject()).Stretch();
    tw::Image& empty = Decor(badge.gameObject(), "Empty", tw::Color::White(), GameIcons::Video());
    empty.SetPreserveAspect(true);
    tw::UiFactory::RectOf(empty.gameObject()).Stretch(6, 6, 6, 6);
    empty.gameObject().SetActive(false);

    UI::UIButton& button = face.gameObject().AddComponent<UI::UIButton>();
    // The listener holds a reference it checks on each tap, so a tap after the HUD is gone does
    // nothing.
    button.onClick.AddListener([hud = tw::Ref<GameplayUI>(ui), use = skill.use] {
        if (GameplayUI* h = hud.Get()) (h->*use)();
    });
    (ui.parts.*skill.overlays).emplace_back(overlay);
    (ui.parts.*skill.counts).emplace_back(count);
}

// The buttons take the side without the joystick, hence the negated flag. Slots follow the order
// of kSkills.
void BuildLayout(GameplayUI& ui, tw::GameObject* control, bool joystickOnRight) {
    if (!control) return;
    tw::GameObject& panel = FullCanvasUnder(*control);
    int slot = 0;
    for (const Skill& skill : kSkills)
        BuildButton(ui, panel, skill, slot++, !joystickOnRight);
}

}  // namespace

// Call once per HUD: each call appends to the arrays in parts and adds another set of buttons.
void Build(GameplayUI& ui) {
    BuildLayout(ui, ui.parts.LeftControl.Get(), false);
    BuildLayout(ui, ui.parts.RightControl.Get(), true);
}

}  // namespace SkillButtons
