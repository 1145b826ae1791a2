/*
 * Builds the match HUD in code and keeps it up to date during the fight. Create makes the whole
 * tree and fills the references; Start then loads the portraits, the gates and the chosen control
 * side. LateUpdate refits the safe area, runs the clock and moves the health trails. The health
 * setters store a target and restart a hold timer, which ProcessHealthBar uses up over the next
 * frames. The loaders and NextHero share the list `enemys`, whose index 0 is the enemy in front.
 */
#include "game/ui/menus/GameplayUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/core/Ease.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/render/Shapes.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/art/GameIcons.h"
#include "game/art/Palette.h"
#include "game/combat/GameInput.h"
#include "game/combat/GameplayManager.h"
#include "game/combat/KeyboardSteering.h"
#include "game/combat/MyInputManager.h"
#include "game/combat/MyJoystick.h"
#include "game/core/BeingDestroyed.h"
#include "game/core/Ultility.h"
#include "game/data/DataGameManager.h"
#include "game/services/AudioManager.h"
#include "game/ui/framework/FirstRunHints.h"
#include "game/ui/framework/PopupDefinition.h"
#include "game/ui/framework/PopupManager.h"
#include "game/ui/menus/SkillButtons.h"

namespace {

using tw::Vec2;

constexpr Vec2 kIconFit{100, 100};
// The HUD draws between the screen canvas and the popups.
constexpr int kHudCanvasOrder = 50;
// Layout units: the canvas is 1080 units high at any aspect (16:9 is 1920 wide, 21:9 2520),
// so the top band and the corners keep their size and a wider phone only widens the middle.
constexpr Vec2 kReference{1920, 1080};
// Clear of the screen's rounded corners, inside the safe area.
constexpr float kMargin = 24;
// The foot of the screen belongs to the ad banner (50 dp on a phone).
constexpr float kBannerBand = 160;
// The top band: bars, clock, level bar and pause; nothing reaches lower on the sides than the
// second enemy's bar.
constexpr float kBarHeight = 150;
constexpr float kBarGap = 16;
// 24 + 2 * 150 + 16 + 20 = 360 units. The second enemy's bar ends at 340, which leaves 20 clear.
// The joystick areas, the edge marks' frame and PlayArea all take this as their upper limit, so a
// taller bar moves them together.
constexpr float kTopBand = kMargin + 2 * kBarHeight + kBarGap + 20;
// Touch targets: 48 dp on a phone 360 dp high in landscape is 144 units. A lower screen (Android
// allows 320 dp) makes a unit smaller, so the pause button also grows to 48 dp at the screen's
// own density (FitSafeArea); the skill buttons and the joysticks are large enough on any phone.
constexpr float kPauseSize = 150;
constexpr float kMinTouchDp = 48;
// The level bar is built at the gates' own icon sizes (150 and 100) and shown smaller.
constexpr float kLevelBarScale = 0.6f;
// An edge mark: a 104-unit disc with its arrow outside it; the frame they move on keeps both
// inside the safe area.
constexpr float kArrowSize = 40, kArrowOffset = 70;
// 70 to the arrow's middle, 20 for half of the arrow and 4 to spare: 94 units between a mark's
// centre and the limit it must keep to. The disc itself reaches just 52.
constexpr float kEdgeInset = kArrowOffset + kArrowSize / 2 + 4;

tw::Color Hex(uint32_t rgb, float a = 1) {
    return Palette::FromHex(rgb, a);
}

tw::RectTransform& Rt(tw::GameObject& g) {
    return tw::UiFactory::RectOf(g);
}

// An empty reference is passed over, so callers can switch parts that a layout may not have
// without checking first.
void Show(const tw::Ref<tw::GameObject>& g, bool on) {
    if (tw::GameObject* o = g.Get()) o->SetActive(on);
}

// Children are found by the order they were built in. In a queue slot 0 is the portrait and 1 the
// death mark, so building them the other way round would switch the wrong one. Null past the last
// child; a negative index is the caller's to avoid.
tw::GameObject* ChildObject(tw::GameObject& g, int index) {
    if (index >= g.transform().childCount()) return nullptr;
    return &g.transform().GetChild(index)->gameObject();
}

// For pictures that are not pressed: with raycasts off they let a touch through to the button or
// joystick area they cover.
tw::Image& Decor(tw::GameObject& parent, const std::string& name, tw::Color color,
                 tw::SpriteRef sprite = nullptr) {
    tw::Image& img = tw::UiFactory::CreateImage(parent, name, color, std::move(sprite));
    img.SetRaycastTarget(false);
    return img;
}

tw::Text& Label(tw::GameObject& parent, const std::string& name, const std::string& text,
                float size, tw::Color color = tw::Color::White()) {
    tw::Text& t = tw::UiFactory::CreateText(parent, name, text, size, color);
    t.SetBold(true);
    t.SetOutline(Hex(Palette::kInk), size / 10);
    t.SetRaycastTarget(false);
    return t;
}

// Plain pointers into the tree MakeBar has just built. Create turns the ones it needs into
// references before it returns, and the pointers are not kept beyond that.
struct BarParts {
    tw::Image* icon;
    tw::Image* main;
    tw::Image* trail;
    tw::Text* percent;
    tw::GameObject* death;
};

// A portrait with its health bar: the bar shrinks towards the portrait's side. The percentage
// sits on the bar in large outlined digits; the trail is a warm white that stands out on the
// dark track.
BarParts MakeBar(tw::GameObject& parent, const std::string& name, bool rightSide, Vec2 position,
                 uint32_t ring) {
    constexpr float kTrack = 420, kTrackH = 66;
    tw::GameObject& root = tw::UiFactory::CreateNode(parent, name);
    const Vec2 anchor{rightSide ? 1.f : 0.f, 1};
    // The anchor serves as pivot too, so `position` runs from the top corner of the bar's own
    // side: {-24, -24} sets a right-hand bar 24 units in from both edges. The width is 150 for the
    // portrait, 12 of gap and 420 of track, 582 in all.
    Rt(root).Place(anchor, {kBarHeight + 12 + kTrack, kBarHeight}, position, anchor);
    const float side = rightSide ? 1.f : 0.f;
    // Health is shown by scaling the fill in x, and scaling keeps the pivot where it is. With the
    // pivot at the portrait's end a scale of 0.5 leaves the half next to the portrait; a pivot in
    // the middle would shrink the bar from both ends.
    const Vec2 sidePivot{side, 0.5f};

    tw::Image& frame = Decor(root, "IconFrame", Hex(ring), tw::Shapes::Circle(128));
    Rt(frame.gameObject()).Place({side, 0.5f}, {kBarHeight, kBarHeight}, {}, sidePivot);
    tw::Image& disc =
        Decor(frame.gameObject(), "Disc", Hex(Palette::kInk), tw::Shapes::Circle(128));
    Rt(disc.gameObject()).Stretch(9, 9, 9, 9);
    tw::Image& icon = Decor(frame.gameObject(), "Icon", tw::Color::White());
    Rt(icon.gameObject()).Place({0.5f, 0.5f}, kIconFit);
    icon.SetPreserveAspect(true);
    tw::Text& death = Label(frame.gameObject(), "Death", "X", 130, Hex(Palette::kEnemyRing));
    Rt(death.gameObject()).Stretch();
    death.gameObject().SetActive(false);

    const float barX = rightSide ? -(kBarHeight + 12) : kBarHeight + 12;
    tw::Image& rim = tw::UiFactory::CreatePanel(root, "Rim", Hex(0xFFFFFF, 0.92f), 18);
    rim.SetRaycastTarget(false);
    Rt(rim.gameObject()).Place({side, 0.5f}, {kTrack, kTrackH}, {barX, 0}, sidePivot);
    tw::Image& track =
        tw::UiFactory::CreatePanel(rim.gameObject(), "Track", Hex(Palette::kInk), 14);
    track.SetRaycastTarget(false);
    Rt(track.gameObject()).Stretch(5, 5, 5, 5);
    // The rim takes 5 on each side, which makes the track 410 by 56. A fill of 402 by 48, set in
    // by 4, then leaves an even dark border of 4 all round at full health.
    const Vec2 fill{kTrack - 18, kTrackH - 18};
    const Vec2 inset{rightSide ? -4.f : 4.f, 0};
    // Built before the main fill, so it is drawn beneath it and shows just where the main fill has
    // already drawn back.
    tw::Image& trail = Decor(track.gameObject(), "Trail", Hex(0xFFE9A8));
    Rt(trail.gameObject()).Place({side, 0.5f}, fill, inset, sidePivot);
    tw::Image& main =
        Decor(track.gameObject(), "Fill", Hex(rightSide ? Palette::kEnemyRing : Palette::kGreen));
    Rt(main.gameObject()).Place({side, 0.5f}, fill, inset, sidePivot);
    tw::Text& percent = Label(rim.gameObject(), "Percent", "100%", 50);
    Rt(percent.gameObject()).Stretch();
    return {&icon, &main, &trail, &percent, &death.gameObject()};
}

// One hand's layout: the floating joystick over that side of the screen, below the top band and
// above the banner; the skill buttons go in the other bottom corner, for the other thumb.
tw::GameObject& MakeControl(tw::GameObject& parent, const std::string& name, bool right,
                            GameInput& input, tw::Ref<tw::FloatingJoystick>& joystick) {
    tw::GameObject& control = tw::UiFactory::CreateNode(parent, name);
    Rt(control).Stretch();
    tw::FloatingJoystick& stick = tw::FloatingJoystick::Create(control, "Joystick", 260);
    auto& area = Rt(stick.gameObject());
    // Each stick owns one half of the safe area. The anchors span the full height and the offsets
    // cut it: on 1080 units without insets, 160 go at the foot and 360 at the top, which leaves a
    // touch area 560 high.
    area.SetAnchors({right ? 0.5f : 0.f, 0}, {right ? 1.f : 0.5f, 1});
    area.SetOffsetMin({0, kBannerBand});
    area.SetOffsetMax({0, -kTopBand});
    joystick = tw::Ref<tw::FloatingJoystick>(stick);
    // The game's stick on the same area raises the steering events.
    MyJoystick& mine = stick.gameObject().AddComponent<MyJoystick>();
    if (tw::Transform* bg = stick.transform().Find("Background"))
        mine.imgBg = tw::Ref<tw::Image>(bg->gameObject().GetComponent<tw::Image>());
    // The listeners hold a reference rather than the object's address, so an event that comes
    // after the input component is gone does nothing.
    tw::Ref<GameInput> bridge(input);
    mine.onMove.AddListener([bridge](Vec2 dir) {
        if (GameInput* g = bridge.Get()) g->OnMove(dir);
    });
    mine.onMoveEnd.AddListener([bridge] {
        if (GameInput* g = bridge.Get()) g->OnEndMove();
    });
    return control;
}

// One letter of the knock-out sign, `x` units from the middle. It is built hidden, and KoEffect
// turns it on when its turn comes.
tw::Text& MakeLetter(tw::GameObject& parent, const std::string& name, const std::string& ch,
                     float x) {
    tw::Text& t = Label(parent, name, ch, 100, Hex(Palette::kGold));
    t.SetOutline(Hex(Palette::kInk), 8);
    Rt(t.gameObject()).Place({0.5f, 0.5f}, {150, 150}, {x, 60});
    t.gameObject().SetActive(false);
    return t;
}

// The points are fractions of the 128 by 96 box. The base lies at 0, the middle tip reaches 1, the
// outer two stop at 0.85 and the notches between them go down to 0.42.
tw::SpriteRef CrownSprite() {
    return tw::Shapes::Polygon(
        "HudCrown", 128, 96,
        {{0, 0}, {1, 0}, {1, 0.85f}, {0.76f, 0.42f}, {0.5f, 1}, {0.24f, 0.42f}, {0, 0.85f}});
}

// A gate of the level bar: a disc with the level's enemy, its number below, a crown above.
GameplayUI::Gate MakeGate(tw::GameObject& bar, const std::string& name, float x, float size,
                          bool current) {
    tw::Image& disc = Decor(bar, name, Hex(current ? Palette::kGold : 0xFFFFFF, current ? 1 : 0.8f),
                            tw::Shapes::Circle(128));
    // The disc is 24 wider than the icon. For an icon of 150 that is 174, and the rim of 7 leaves
    // a dark inner disc of 160, so the icon's box has 5 units to spare on the left and right.
    Rt(disc.gameObject()).Place({0.5f, 0.5f}, {size + 24, size + 24}, {x, -10});
    Rt(Decor(disc.gameObject(), "Inner", Hex(Palette::kInk), tw::Shapes::Circle(128)).gameObject())
        .Stretch(7, 7, 7, 7);
    tw::Image& icon = Decor(disc.gameObject(), "Icon", tw::Color::White());
    icon.SetPreserveAspect(true);
    Rt(icon.gameObject()).Place({0.5f, 0.5f}, {size, size});
    tw::Text& level = Label(disc.gameObject(), "Level", "0", current ? 76 : 64);
    // Over the disc's lower rim, like a badge.
    Rt(level.gameObject()).Place({0.5f, 0}, {220, 84}, {0, 26}, {0.5f, 1});
    tw::Image& crown = Decor(disc.gameObject(), "Crown", Hex(Palette::kGold), CrownSprite());
    Rt(crown.gameObject()).Place({0.5f, 1}, {72, 54}, {0, 4}, {0.5f, 0});
    crown.gameObject().SetActive(false);
    return {tw::Ref<tw::Image>(icon), tw::Ref<tw::Text>(level),
            tw::Ref<tw::GameObject>(crown.gameObject())};
}

// A node that the HUD keeps on the screen's safe area.
tw::GameObject& SafeNode(tw::GameObject& parent, const std::string& name,
                         std::vector<tw::Ref<tw::RectTransform>>& nodes) {
    // Registering the node hands its offsets to FitSafeArea, which writes them again each frame;
    // other code that set them would be overruled. Children placed by anchors move along with it.
    tw::GameObject& g = tw::UiFactory::CreateNode(parent, name);
    Rt(g).Stretch();
    nodes.emplace_back(Rt(g));
    return g;
}

// A node without size, used for its position alone. As it hangs on the frame by its anchor it
// follows each change of the safe area, and PlaceEdgeIcon can read the frame's corners as world
// positions.
tw::Ref<tw::Transform> Corner(tw::GameObject& frame, const std::string& name, Vec2 anchor) {
    tw::GameObject& g = tw::UiFactory::CreateNode(frame, name);
    Rt(g).Place(anchor, {0, 0});
    return tw::Ref<tw::Transform>(g.transform());
}

// An enemy's edge mark: its portrait on a red disc, an arrow on the side it is off to.
tw::GameObject& MakeEdgeMark(tw::GameObject& parent, const std::string& name) {
    tw::Image& disc = Decor(parent, name, Hex(Palette::kEnemyRing), tw::Shapes::Circle(128));
    // Pivot in the middle: the mark's position is its centre.
    Rt(disc.gameObject()).Place({0, 0}, {104, 104}, {}, {0.5f, 0.5f});
    Rt(Decor(disc.gameObject(), "Inner", Hex(Palette::kInk), tw::Shapes::Circle(128)).gameObject())
        .Stretch(7, 7, 7, 7);
    // The names Portrait and Arrow are part of the contract: MarkPortrait and PlaceEdgeIcon look
    // these children up by name, and a renamed one would just stop being updated.
    tw::Image& portrait = Decor(disc.gameObject(), "Portrait", tw::Color::White());
    portrait.SetPreserveAspect(true);
    Rt(portrait.gameObject()).Place({0.5f, 0.5f}, {78, 78});
    tw::Image& arrow = Decor(disc.gameObject(), "Arrow", Hex(Palette::kEnemyRing),
                             tw::Shapes::RegularPolygon(3, 96));
    Rt(arrow.gameObject()).Place({0.5f, 0.5f}, {kArrowSize, kArrowSize});
    disc.gameObject().SetActive(false);
    return disc.gameObject();
}

}  // namespace

// Null before Awake has run and again once the HUD is on its way out, even while the object still
// exists. Callers must check the result each time.
GameplayUI* GameplayUI::Instance() {
    GameplayUI* g = instance_.Get();
    return g && !IsBeingDestroyed(*g) ? g : nullptr;
}

GameplayUI& GameplayUI::Create() {
    tw::GameObject& canvas =
        tw::UiFactory::CreateCanvas("GameplayUI", kHudCanvasOrder, kReference, 1.f);
    GameplayUI& ui = canvas.AddComponent<GameplayUI>();
    canvas.AddComponent<MyInputManager>();
    // One input component serves both hands. Both controls are built and wired to it here, and
    // LoadSetting later shows one of them.
    GameInput& input = canvas.AddComponent<GameInput>();
    ui.spriteHolder = SpritesHolder::Create();

    // Under the controls: a mark never hides a button.
    tw::GameObject& marks = SafeNode(canvas, "EdgeMarks", ui.safeNodes_);
    tw::GameObject& frame = tw::UiFactory::CreateNode(marks, "EdgeFrame");
    // The values are left, bottom, right and top: 118, 254, 118 and 454. On a 1920 by 1080 canvas
    // without insets the marks' centres move within 1684 by 372 units.
    Rt(frame).Stretch(kMargin + kEdgeInset, kBannerBand + kEdgeInset, kMargin + kEdgeInset,
                      kTopBand + kEdgeInset);
    const auto leftDown = Corner(frame, "LeftDown", {0, 0});
    const auto leftUp = Corner(frame, "LeftUp", {0, 1});
    const auto rightDown = Corner(frame, "RightDown", {1, 0});
    const auto rightUp = Corner(frame, "RightUp", {1, 1});
    // Neighbouring edges share their corners. The order inside each pair matters: the lower or the
    // left point comes first, so that in PlaceEdgeIcon 0 means left or bottom and 1 means right or
    // top. Swapping a pair would mirror the marks.
    ui.edgeLeft = {leftDown, leftUp};
    ui.edgeRight = {rightDown, rightUp};
    ui.edgeDown = {leftDown, rightDown};
    ui.edgeUp = {leftUp, rightUp};
    ui.iconEnermy1 = tw::Ref<tw::GameObject>(MakeEdgeMark(marks, "IconEnermy1"));
    ui.iconEnermy2 = tw::Ref<tw::GameObject>(MakeEdgeMark(marks, "IconEnermy2"));

    tw::GameObject& playerUI = SafeNode(canvas, "PlayerUI", ui.safeNodes_);
    ui.playerUI = tw::Ref<tw::GameObject>(playerUI);
    ui.LeftControl = tw::Ref<tw::GameObject>(
        MakeControl(playerUI, "LeftControl", false, input, ui.LeftJoystick));
    ui.RightControl = tw::Ref<tw::GameObject>(
        MakeControl(playerUI, "RightControl", true, input, ui.RightJoystick));
    SkillButtons::Build(ui);
    canvas.AddComponent<KeyboardSteering>();
    UI::FirstRunHints::Attach(canvas, ui.LeftJoystick, ui.RightJoystick);

    const BarParts player =
        MakeBar(playerUI, "PlayerBar", false, {kMargin, -kMargin}, Palette::kHeroRing);
    ui.playerIcon = tw::Ref<tw::Image>(player.icon);
    ui.playerFillBgMain = tw::Ref<tw::Image>(player.main);
    ui.playerFillBg = tw::Ref<tw::Image>(player.trail);
    ui.playerPercentText = tw::Ref<tw::Text>(player.percent);
    ui.deathIcon = tw::Ref<tw::GameObject>(player.death);

    // This bar's own death mark stays hidden and is not kept. The first enemy's death is shown on
    // the front slot of the queue instead, by SetIconFirstEnemyDeath.
    const BarParts enemy =
        MakeBar(playerUI, "EnemyBar", true, {-kMargin, -kMargin}, Palette::kEnemyRing);
    ui.enemyIcon = tw::Ref<tw::Image>(enemy.icon);
    ui.enemyFillBgMain = tw::Ref<tw::Image>(enemy.main);
    ui.enemyFillBg = tw::Ref<tw::Image>(enemy.trail);
    ui.enemyPercentText = tw::Ref<tw::Text>(enemy.percent);

    const BarParts enemy2 =
        MakeBar(playerUI, "Enemy2Bar", true, {-kMargin, -kMargin - kBarHeight - kBarGap},
                Palette::kEnemyRing);
    // Two steps up from the icon: the ring, then the root of the bar. Hiding the root hides the
    // whole second bar. Another level between them in MakeBar would make this the wrong node.
    ui.enemy2HeathBar =
        tw::Ref<tw::GameObject>(enemy2.icon->transform().parent()->parent()->gameObject());
    ui.enemy2Icon = tw::Ref<tw::Image>(enemy2.icon);
    ui.enemy2FillBgMain = tw::Ref<tw::Image>(enemy2.main);
    ui.enemy2FillBg = tw::Ref<tw::Image>(enemy2.trail);
    ui.enemy2PercentText = tw::Ref<tw::Text>(enemy2.percent);
    ui.enemy2DeathIcon = tw::Ref<tw::GameObject>(enemy2.death);

    // The queue of a one-at-a-time level under the enemy's bar: the enemy being fought in front
    // (nearest the bar, largest), the next ones behind it.
    tw::GameObject& row = tw::UiFactory::CreateNode(playerUI, "EnemyRow");
    // This is the second enemy's bar's own place, 190 units down. The two must not show there
    // together, so LoadEnemyIconInGame either hides that bar or moves this row below it.
    Rt(row).Place({1, 1}, {400, 130}, {-kMargin, -kMargin - kBarHeight - kBarGap}, {1, 1});
    for (int i = 0; i < 3; ++i) {
        tw::Image& slot = Decor(row, "Slot" + std::to_string(i), Hex(Palette::kEnemyRing),
                                tw::Shapes::Circle(128));
        // Steps of 130 for slots 120 wide leave 10 between them at full size: x is -65, -195 and
        // -325. The order of the slots is the order in `enemys`, with the front one first.
        Rt(slot.gameObject()).Place({1, 0.5f}, {120, 120}, {-65.f - 130.f * i, 0});
        tw::Image& portrait = Decor(slot.gameObject(), "Portrait", tw::Color::White());
        Rt(portrait.gameObject()).Place({0.5f, 0.5f}, kIconFit);
        portrait.SetPreserveAspect(true);
        tw::Text& mark = Label(slot.gameObject(), "Death", "X", 110, Hex(Palette::kInk));
        mark.SetOutline(tw::Color::White(), 6);
        Rt(mark.gameObject()).Stretch();
        mark.gameObject().SetActive(false);
        ui.enemys.emplace_back(slot.gameObject());
    }

    tw::GameObject& bar = tw::UiFactory::CreateNode(playerUI, "LevelBar");
    // The clock ends 124 units down and this bar hangs from 126. Scaled by 0.6 about its top edge,
    // the 340 units of height become 204, so it ends at 330, still inside the top band of 360.
    Rt(bar).Place({0.5f, 1}, {520, 340}, {0, -126}, {0.5f, 1});
    bar.transform().SetLocalScale({kLevelBarScale, kLevelBarScale});
    tw::Image& line = Decor(bar, "Line", Hex(0xFFFFFF, 0.55f));
    // Built before the gates, so their discs are drawn over it. It ends at -180 and 180, beneath
    // the outer discs centred at -190 and 190, and no loose end shows.
    Rt(line.gameObject()).Place({0.5f, 0.5f}, {360, 10}, {0, -10});
    ui.preGate = MakeGate(bar, "PreGate", -190, 100, false);
    ui.curGate = MakeGate(bar, "CurGate", 0, 150, true);
    ui.nextGate = MakeGate(bar, "NextGate", 190, 100, false);
    ui.levelBar = tw::Ref<tw::GameObject>(bar);

    // Pause, right of the clock: away from both thumbs' corners.
    tw::Button& pause = tw::UiFactory::CreateButton(
        playerUI, "PauseButton", "", Hex(Palette::kInk, 0.8f), {kPauseSize, kPauseSize});
    // At 150 wide the button spans 175 to 325 right of the middle, and the clock's plate ends at
    // 140: a gap of 35. FitSafeArea may widen the button, which takes half the growth out of that
    // gap.
    Rt(pause.gameObject()).Place({0.5f, 1}, {kPauseSize, kPauseSize}, {250, -kMargin}, {0.5f, 1});
    for (float x : {-20.f, 20.f}) {
        tw::Image& stroke =
            tw::UiFactory::CreatePanel(pause.gameObject(), "Bar", tw::Color::White(), 8);
        stroke.SetRaycastTarget(false);
        Rt(stroke.gameObject()).Place({0.5f, 0.5f}, {24, 70}, {x, 0});
    }
    pause.onClick.AddListener([hud = tw::Ref<GameplayUI>(ui)] {
        if (GameplayUI* h = hud.Get()) h->OnClickPauseBtn();
    });
    ui.pauseButton = tw::Ref<tw::GameObject>(pause.gameObject());

    tw::GameObject& top = SafeNode(canvas, "ClockArea", ui.safeNodes_);
    tw::Image& pill = tw::UiFactory::CreatePanel(top, "ClockBg", Hex(Palette::kInk, 0.6f), 30);
    pill.SetRaycastTarget(false);
    Rt(pill.gameObject()).Place({0.5f, 1}, {280, 100}, {0, -kMargin}, {0.5f, 1});
    tw::Text& clock = Label(pill.gameObject(), "Time", "00:00", 76);
    Rt(clock.gameObject()).Stretch();
    ui.timeText = tw::Ref<tw::Text>(clock);

    // Built last, so the letters are drawn over the rest of the HUD. They stay near the middle,
    // where no inset reaches, so the node fills the plain canvas. It is not under PlayerUI either,
    // and hiding the fight's controls leaves the sign on.
    tw::GameObject& ko = tw::UiFactory::CreateNode(canvas, "KO");
    Rt(ko).Stretch();
    ui.K = tw::Ref<tw::Text>(MakeLetter(ko, "K", "K", -170));
    ui.Dot = tw::Ref<tw::Text>(MakeLetter(ko, "Dot", ".", 0));
    ui.O = tw::Ref<tw::Text>(MakeLetter(ko, "O", "O", 170));
    ui.FitSafeArea();
    return ui;
}

// Insets come in pixels and offsets are layout units, so each is divided by the canvas scale: an
// inset of 90 pixels at scale 1.5 becomes 60 units. LateUpdate calls this each frame, so a changed
// screen size or inset is picked up without an event.
void GameplayUI::FitSafeArea() {
    const tw::Vec2 screen = tw::Screen::size();
    const auto* scaler = gameObject().GetComponent<tw::CanvasScaler>();
    const float scale = scaler ? scaler->ScaleFactor(screen) : 1.f;
    // A scale of zero would turn every offset into infinity or NaN; the last good layout is kept
    // instead.
    if (scale <= 0) return;
    const tw::ScreenInsets in = tw::Screen::safeInsets();
    for (const auto& ref : safeNodes_) {
        tw::RectTransform* rt = ref.Get();
        if (!rt) continue;
        rt->SetOffsetMin({in.left / scale, in.bottom / scale});
        rt->SetOffsetMax({-in.right / scale, -in.top / scale});
    }
    if (tw::GameObject* pause = pauseButton.Get()) {
        // The minimum in pixels, turned into units. At density 3 a screen 1080 pixels high has
        // scale 1 and needs 144, so 150 stands. One 960 pixels high has scale 0.889 and needs 162,
        // so the button grows to that.
        const float side = std::max(kPauseSize, kMinTouchDp * tw::Screen::density() / scale);
        tw::RectTransform& rt = Rt(*pause);
        if (rt.sizeDelta().x != side) rt.SetSizeDelta({side, side});
    }
}

// The part of the screen left free by the bars and the buttons, in fractions of the screen
// measured from the bottom left. At 1920 by 1080 without insets the left edge is 24 / 1920 =
// 0.0125 and the top edge 1 - 360 / 1080 = 0.667. Before the screen has a size the whole screen is
// returned, which avoids dividing by zero.
tw::Rect GameplayUI::PlayArea() const {
    const tw::Vec2 screen = tw::Screen::size();
    const auto* scaler = gameObject().GetComponent<tw::CanvasScaler>();
    const float scale = scaler ? scaler->ScaleFactor(screen) : 1.f;
    if (screen.x <= 0 || screen.y <= 0 || scale <= 0) return {0, 0, 1, 1};
    const tw::ScreenInsets in = tw::Screen::safeInsets();
    const float left = (in.left + kMargin * scale) / screen.x;
    const float right = 1 - (in.right + kMargin * scale) / screen.x;
    const float bottom = (in.bottom + SkillButtons::kTopEdge * scale) / screen.y;
    const float top = 1 - (in.top + kTopBand * scale) / screen.y;
    // On a very small screen the bands can meet. The whole screen is then a better answer than a
    // rectangle of negative size.
    if (right <= left || top <= bottom) return {0, 0, 1, 1};
    return {left, bottom, right - left, top - bottom};
}

void GameplayUI::Awake() {
    instance_ = tw::Ref<GameplayUI>(this);
}

void GameplayUI::OnDestroy() {
    // Clears the reference only if it is still its own. If a new HUD has already put itself there,
    // the old one's end must not wipe it.
    if (instance_.Get() == this) instance_ = {};
}

void GameplayUI::Start() {
    Show(deathIcon, false);
    LoadPlayerIcon();
    Setup();
    LoadSetting();
    StartRoutine(PrepareGlyphs());
}

// Leaves the first frame to Start's own work, then has the texts prepare the characters they will
// show before the fight first needs them. Digits, colon and percent sign cover the clock, the
// bars, the gates and the skill counts; a text that came to show something else would need it
// added to kNumbers. The knock-out letters prepare what they already hold.
tw::Routine GameplayUI::PrepareGlyphs() {
    co_await tw::NextFrame{};
    constexpr std::string_view kNumbers = "0123456789:%";
    for (const tw::Ref<tw::Text>* t :
         {&timeText, &playerPercentText, &enemyPercentText, &enemy2PercentText, &preGate.level,
          &curGate.level, &nextGate.level})
        if (tw::Text* text = t->Get()) text->PrepareGlyphs(kNumbers);
    for (const auto* counts : {&healthUpCount, &powerUpCount, &weaponCount})
        for (const tw::Ref<tw::Text>& t : *counts)
            if (tw::Text* text = t.Get()) text->PrepareGlyphs(kNumbers);
    for (const tw::Ref<tw::Text>* t : {&K, &Dot, &O})
        if (tw::Text* text = t->Get()) text->PrepareGlyphs(text->text());
}

namespace {

// Null for an id that has no asset.
tw::SpriteRef EnemyIconOf(const DataGameManager& data, int id) {
    const HeroesHolder::EnemyAsset* a = data.GetEnemyAssetWithId(id);
    return a ? a->Icon : nullptr;
}

void Fit(const tw::Ref<tw::Image>& img, const tw::SpriteRef& sprite, Vec2 box = kIconFit) {
    if (tw::Image* i = img.Get()) Ultility::FixedIconSize(*i, sprite, box);
}

tw::Image* PortraitOf(const tw::Ref<tw::GameObject>& slot) {
    tw::GameObject* s = slot.Get();
    tw::GameObject* p = s ? ChildObject(*s, 0) : nullptr;
    return p ? p->GetComponent<tw::Image>() : nullptr;
}

// The edge mark shows the portrait of the enemy it stands for.
void MarkPortrait(const tw::Ref<tw::GameObject>& mark, const tw::SpriteRef& sprite) {
    tw::GameObject* m = mark.Get();
    tw::Transform* p = m ? m->transform().Find("Portrait") : nullptr;
    // Just the picture changes. The box of 78 units from MakeEdgeMark stays, and the portrait
    // keeps its proportions inside it.
    if (auto* img = p ? p->gameObject().GetComponent<tw::Image>() : nullptr) img->SetSprite(sprite);
}

}  // namespace

void GameplayUI::LoadPlayerIcon() {
    if (DataGameManager* data = DataGameManager::InstanceIfExists())
        Fit(playerIcon, data->GetCurrentHeroAsset().HeroIcon);
}

void GameplayUI::LoadPlayerIconTryGame() {
    if (DataGameManager* data = DataGameManager::InstanceIfExists())
        Fit(playerIcon, data->GetHeroAssetWithID(data->RuntimeData().tryHeroID).HeroIcon);
}

// A try-out match takes its hero and enemy from the try ids and has no place in the row of levels,
// so the level bar goes and the gates are left alone. Without game data nothing changes.
void GameplayUI::Setup() {
    DataGameManager* data = DataGameManager::InstanceIfExists();
    if (!data) return;
    if (data->RuntimeData().IsTryGame) {
        LoadPlayerIconTryGame();
        LoadEnemyIconTryGame();
        Show(levelBar, false);
        return;
    }
    LoadPlayerIcon();
    LoadEnemyIconInGame();
    Show(levelBar, true);
    LoadGate();
}

void GameplayUI::LoadEnemyIconTryGame() {
    DataGameManager* data = DataGameManager::InstanceIfExists();
    Show(enemy2HeathBar, false);
    for (size_t i = 0; i < enemys.size(); ++i)
        Show(enemys[i], i == 0);
    // The spare slots are hidden above before they leave the list, since afterwards nothing here
    // could reach them. With one entry left, NextHero has nothing to turn and returns at once.
    if (enemys.size() > 1) enemys.resize(1);
    if (enemys.empty() || !data) return;
    if (tw::GameObject* s = enemys[0].Get()) s->transform().SetLocalScale({1, 1});
    const tw::SpriteRef icon = EnemyIconOf(*data, data->RuntimeData().tryEnemyID);
    if (tw::Image* p = PortraitOf(enemys[0])) Ultility::FixedIconSize(*p, icon, kIconFit);
    Fit(enemyIcon, icon);
    MarkPortrait(iconEnermy1, icon);
}

void GameplayUI::LoadEnemyIconInGame() {
    GameplayManager* match = GameplayManager::Instance();
    DataGameManager* data = DataGameManager::InstanceIfExists();
    if (match && match->TurnType == EnemyTurnType::TwoPerTurn) {
        // Both enemies fight at once, so each has a bar, and the queue keeps its front slot alone.
        // The row then moves to -24 - 2 * 166 = -356 to clear the second bar.
        Show(enemy2HeathBar, true);
        for (size_t i = 0; i < enemys.size(); ++i)
            Show(enemys[i], i == 0);
        // The row steps down below the second enemy's bar.
        if (!enemys.empty())
            if (tw::GameObject* s = enemys[0].Get())
                if (auto* row = dynamic_cast<tw::RectTransform*>(s->transform().parent()))
                    row->SetAnchoredPosition({-kMargin, -kMargin - 2 * (kBarHeight + kBarGap)});
        LoadEnemyIcon();
        return;
    }
    Show(enemy2HeathBar, false);
    const int count =
        match ? match->EnemyCount()
              : static_cast<int>(data ? data->RuntimeData().runtimeEnemysLevel.size() : 0);
    // Three slots were built and the list is cut further down, not refilled. A count outside 1 to
    // 3, or one above the slots still listed, leaves the queue as it is; the second bar is hidden
    // by then all the same.
    if (count < 1 || count > 3 || static_cast<int>(enemys.size()) < count) return;
    // The sizes belong to the places in the queue, not to the enemies: NextHero passes them on as
    // the slots move up.
    static constexpr float kScales[] = {1, 0.8f, 0.6f};
    for (size_t i = 0; i < enemys.size(); ++i) {
        tw::GameObject* s = enemys[i].Get();
        if (!s) continue;
        const bool used = static_cast<int>(i) < count;
        s->SetActive(used);
        if (!used) continue;
        s->transform().SetLocalScale({kScales[i], kScales[i]});
        if (count > 1)
            if (tw::GameObject* mark = ChildObject(*s, 1)) mark->SetActive(false);
    }
    // From here the list holds just the slots in use, so the turn in NextHero sends a beaten enemy
    // to the last used place and not to an empty one.
    enemys.resize(static_cast<size_t>(count));
    LoadEnemyIcon(count);
    // One branch is a temporary, which makes the whole expression one: `rows` is a copy of the
    // level's rows, kept alive by this reference until the method ends.
    const auto& rows =
        data ? data->RuntimeData().runtimeEnemysLevel : std::vector<EnemySpawnChapter>{};
    if (data && !rows.empty()) {
        const tw::SpriteRef icon = EnemyIconOf(*data, rows[0].id_enemy);
        Fit(enemyIcon, icon);
        MarkPortrait(iconEnermy1, icon);
    }
}

// Fills the queue's portraits from the front and stops at whichever runs out first: the count, the
// level's rows or the slots. It leaves the bar and the edge mark to its caller.
void GameplayUI::LoadEnemyIcon(int enemyCount) {
    DataGameManager* data = DataGameManager::InstanceIfExists();
    if (!data) return;
    const auto& rows = data->RuntimeData().runtimeEnemysLevel;
    for (int i = 0;
         i < enemyCount && i < static_cast<int>(rows.size()) && i < static_cast<int>(enemys.size());
         ++i)
        if (tw::Image* p = PortraitOf(enemys[static_cast<size_t>(i)]))
            Ultility::FixedIconSize(*p, EnemyIconOf(*data, rows[static_cast<size_t>(i)].id_enemy),
                                    kIconFit);
}

// The form for two enemies at once: row 0 goes to the first bar, the first edge mark and the
// queue's front slot, row 1 to the second bar and mark. With a single row the second pair keeps
// what it had.
void GameplayUI::LoadEnemyIcon() {
    DataGameManager* data = DataGameManager::InstanceIfExists();
    if (!data) return;
    const auto& rows = data->RuntimeData().runtimeEnemysLevel;
    if (rows.size() > 0) {
        const tw::SpriteRef icon = EnemyIconOf(*data, rows[0].id_enemy);
        Fit(enemyIcon, icon);
        MarkPortrait(iconEnermy1, icon);
        if (tw::Image* p = enemys.empty() ? nullptr : PortraitOf(enemys[0]))
            Ultility::FixedIconSize(*p, icon, kIconFit);
    }
    if (rows.size() > 1) {
        const tw::SpriteRef icon = EnemyIconOf(*data, rows[1].id_enemy);
        Fit(enemy2Icon, icon);
        MarkPortrait(iconEnermy2, icon);
    }
}

void GameplayUI::LoadGate() {
    DataGameManager* data = DataGameManager::InstanceIfExists();
    if (!data) return;
    const int level = data->UserData().CurrentGameLevel;
    // The last argument repeats the icon size Create gave each gate. A size changed in one place
    // must be changed in the other, or the picture no longer fits its disc.
    ShowGate(preGate, level - 1, 100);
    ShowGate(curGate, level, 150);
    ShowGate(nextGate, level + 1, 100);
}

void GameplayUI::ShowGate(const Gate& gate, int level, float fit) {
    DataGameManager* data = DataGameManager::InstanceIfExists();
    if (!data) return;
    if (tw::Text* t = gate.level.Get()) t->SetText(std::to_string(level));
    const std::vector<EnemySpawnChapter> rows = data->GetEnemysWithLevel(level);
    // A level without enemy rows still shows its number, with XIcon in place of a portrait. The
    // crown is turned off here because the gate may have shown one before.
    if (rows.empty()) {
        Fit(gate.Icon, spriteHolder.XIcon, {fit, fit});
        Show(gate.crown, false);
        return;
    }
    // The first row stands for the whole level: it gives both the portrait and the crown, whatever
    // enemies follow it.
    Fit(gate.Icon, EnemyIconOf(*data, rows[0].id_enemy), {fit, fit});
    Show(gate.crown, rows[0].point == 1);
}

void GameplayUI::OnClickPauseBtn() {
    UI::PopupManager* popups = UI::PopupManager::InstanceIfExists();
    if (!popups) return;
    if (UI::PopupDefinition* popup = popups->SetPopup(UI::PopupManager::labels::PausePopup))
        popup->SetIsCompleted(true);
}

// Without a saved choice the value is 0 and the left stick is used. The visible control and the
// stick handed to the match must change together, or the match would hold a stick that is hidden.
// It can be called again after the setting changes.
void GameplayUI::LoadSetting() {
    const bool right = tw::PlayerPrefs::GetInt("ST_CONTROL", 0) != 0;
    Show(LeftControl, !right);
    Show(RightControl, right);
    if (GameplayManager* match = GameplayManager::Instance())
        match->Joystick = right ? RightJoystick : LeftJoystick;
}

// Takes away the bars, the controls, the queue, the level bar and the pause button in one go. The
// clock, the edge marks and the knock-out letters hang on other nodes and stay as they are.
void GameplayUI::ShowPlayerUI(bool shown) {
    if (playerUI) playerUI->SetActive(shown);
}

// Rounds to the nearest whole number, and a half goes to the even one in the usual rounding mode:
// 0.125 gives 12% and 0.375 gives 38%. A fighter with 1 of 300 health reads 0% though still alive.
std::string GameplayUI::PercentText(float fraction) {
    return std::to_string(static_cast<int>(std::nearbyint(fraction * 100))) + "%";
}

// Parts of a second are dropped, so 59.9 still reads 00:59. Minutes do not roll over into hours:
// 3725 seconds read 62:05. The buffer has room for two ints of any size.
std::string GameplayUI::ClockText(float seconds) {
    const int ss = static_cast<int>(std::fmod(seconds, 60.f));
    const int mm = static_cast<int>(seconds / 60);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", mm, ss);
    return buf;
}

// The main fill and the number jump to the new value, while the trail stays behind to show what
// was lost, unless `now` asks for both at once. With 30 of 120 the fill is 0.25 and the text 25%;
// a maximum of 0 gives an empty bar. Each call restarts the hold, so a run of quick hits keeps the
// trail in place until they stop. The scale is not clamped, so `current` must lie between 0 and
// `maxH`.
void GameplayUI::SetBar(int current, int maxH, bool now, float& fill, tw::Image* main,
                        tw::Image* trail, tw::Text* percent, float& timer) {
    fill = maxH != 0 ? static_cast<float>(current) / static_cast<float>(maxH) : 0.f;
    if (now && trail) trail->transform().SetLocalScale({fill, 1});
    if (main) main->transform().SetLocalScale({fill, 1});
    if (percent) percent->SetText(PercentText(fill));
    timer = kTrailHoldSeconds;
}

void GameplayUI::SetPlayerHealth(int current, int maxH, bool now) {
    SetBar(current, maxH, now, playerHpFillAmount, playerFillBgMain.Get(), playerFillBg.Get(),
           playerPercentText.Get(), playerHpTime);
}

void GameplayUI::SetEnemyHealth(int current, int maxH, bool now) {
    SetBar(current, maxH, now, enemyHpFillAmount, enemyFillBgMain.Get(), enemyFillBg.Get(),
           enemyPercentText.Get(), enemy1HpTime);
}

void GameplayUI::SetEnemy2Health(int current, int maxH, bool now) {
    SetBar(current, maxH, now, enemy2HpFillAmount, enemy2FillBgMain.Get(), enemy2FillBg.Get(),
           enemy2PercentText.Get(), enemy2HpTime);
}

void GameplayUI::LateUpdate() {
    FitSafeArea();
    ProcessTimeCount();
    ProcessHealthBar();
}

void GameplayUI::ProcessTimeCount() {
    timeCount += tw::Time::deltaTime();
    // The text changes once a second; setting the same one would lay it out again.
    if (tw::Text* t = timeText.Get())
        if (std::string text = ClockText(timeCount); text != t->text()) t->SetText(std::move(text));
}

void GameplayUI::ProcessHealthBar() {
    const float dt = tw::Time::deltaTime();
    // Clamped so that a finished timer is exactly 0, which is what the test in `trail` compares
    // with.
    for (float* timer : {&playerHpTime, &enemy1HpTime, &enemy2HpTime})
        *timer = std::max(0.f, *timer - dt);
    auto trail = [dt](float timer, tw::Image* bar, float fill) {
        if (timer != 0 || !bar) return;
        // Each frame covers a share of the distance that is left: from 1 towards 0.4 with a share
        // of 0.1 the trail goes to 0.94. The cap at 1 makes a long frame land on the fill instead
        // of beyond it. After healing the same step lets the trail grow.
        const float t = std::min(1.f, dt * kTrailSpeed);
        const Vec2 s = bar->transform().localScale();
        bar->transform().SetLocalScale({s.x + (fill - s.x) * t, 1});
    };
    trail(playerHpTime, playerFillBg.Get(), playerHpFillAmount);
    trail(enemy1HpTime, enemyFillBg.Get(), enemyHpFillAmount);
    if (tw::GameObject* bar2 = enemy2HeathBar.Get(); bar2 && bar2->activeSelf())
        trail(enemy2HpTime, enemy2FillBg.Get(), enemy2HpFillAmount);
}

// `scaleX` and `scaleY` tell where on the frame the mark belongs, from 0 at the left or bottom to
// 1 at the right or top: {1, 0.5} is the middle of the right edge. The frame is a rectangle, so
// its lower edge is enough for x and its left edge for y.
void GameplayUI::PlaceEdgeIcon(tw::GameObject* icon, bool enable, float scaleX, float scaleY) {
    if (!icon) return;
    if (!enable) {
        icon->SetActive(false);
        return;
    }
    tw::Transform* left1 = edgeLeft.point1.Get();
    tw::Transform* left2 = edgeLeft.point2.Get();
    tw::Transform* down1 = edgeDown.point1.Get();
    tw::Transform* down2 = edgeDown.point2.Get();
    if (!left1 || !left2 || !down1 || !down2) return;
    const Vec2 target{down1->position().x + (down2->position().x - down1->position().x) * scaleX,
                      left1->position().y + (left2->position().y - left1->position().y) * scaleY};
    // Read before the mark is switched on. One that was visible glides to its target; one that
    // just appears is put there at once, or it would slide in from wherever it was last hidden.
    const bool wasShown = icon->activeSelf();
    icon->SetActive(true);
    if (wasShown) {
        const Vec2 p = icon->transform().position();
        // At 60 frames a second this is about a sixth of the remaining way per frame. The cap
        // keeps a slow frame from overshooting.
        const float t = std::min(1.f, tw::Time::deltaTime() * 10);
        icon->transform().SetPosition(p + (target - p) * t);
    } else {
        icon->transform().SetPosition(target);
    }
    // The arrow points off the side the enemy is beyond (a corner: the nearer side).
    if (tw::Transform* arrow = icon->transform().Find("Arrow")) {
        // The larger distance from the middle picks the side. {0.9, 1} gives 0.4 and 0.5, so the
        // arrow points up; at {1, 1} the two are equal and the sideways direction wins, turned by
        // -90 to point right.
        const float dx = scaleX - 0.5f, dy = scaleY - 0.5f;
        const bool across = std::abs(dx) >= std::abs(dy);
        const Vec2 dir = across ? Vec2{dx < 0 ? -1.f : 1.f, 0} : Vec2{0, dy < 0 ? -1.f : 1.f};
        if (auto* rt = dynamic_cast<tw::RectTransform*>(arrow))
            rt->SetAnchoredPosition(dir * kArrowOffset);
        // Unturned, the triangle points up.
        arrow->SetLocalRotation(across ? (dx < 0 ? 90.f : -90.f) : (dy < 0 ? 180.f : 0.f));
    }
}

void GameplayUI::OnEnableIconEnermy1(bool enable, float scaleX, float scaleY) {
    PlaceEdgeIcon(iconEnermy1.Get(), enable, scaleX, scaleY);
}

void GameplayUI::OnEnableIconEnermy2(bool enable, float scaleX, float scaleY) {
    PlaceEdgeIcon(iconEnermy2.Get(), enable, scaleX, scaleY);
}

void GameplayUI::SetIconPlayerDeath() {
    Show(deathIcon, true);
}

void GameplayUI::SetIconFirstEnemyDeath() {
    // Index 0 is whoever is in front now. NextHero turns the list, so a call after it would put
    // the mark on the next enemy and not on the beaten one.
    if (enemys.empty()) return;
    if (tw::GameObject* s = enemys[0].Get())
        if (tw::GameObject* mark = ChildObject(*s, 1)) mark->SetActive(true);
}

void GameplayUI::SetIconEnemy2Death() {
    Show(enemy2DeathIcon, true);
}

void GameplayUI::NextHero() {
    GameplayManager* match = GameplayManager::Instance();
    // A call during a running move is dropped. The slots' current positions are taken below as the
    // places of the queue, and values read halfway would become the new places for good.
    if ((match && match->EnemyCount() <= 1) || !canNextHero || enemys.size() < 2) return;
    canNextHero = false;
    // Copied for all slots first, because each slot moves to the place and size that another one
    // holds now.
    std::vector<Vec2> positions, scales;
    for (auto& slot : enemys) {
        tw::GameObject* s = slot.Get();
        positions.push_back(s ? s->transform().localPosition() : Vec2{});
        scales.push_back(s ? s->transform().localScale() : Vec2{1, 1});
    }
    const size_t last = enemys.size() - 1;
    for (size_t i = 0; i < enemys.size(); ++i) {
        tw::GameObject* s = enemys[i].Get();
        if (!s) continue;
        // Each slot moves one place forward and the front one goes to the back: with three slots 0
        // goes to 2, 1 to 0 and 2 to 1.
        const size_t to = i == 0 ? last : i - 1;
        if (i == 0)
            if (tw::GameObject* mark = ChildObject(*s, 1)) mark->SetActive(true);
        tw::Tweens::LocalMove(s->transform(), positions[to], kPortraitMoveSeconds)
            .SetEase(tw::Ease::Linear);
        tw::Tweens::Scale(s->transform(), scales[to], kPortraitMoveSeconds)
            .SetEase(tw::Ease::OutBounce);
    }
    // The list changes at once, ahead of the movement on screen: A, B, C becomes B, C, A. It has
    // to follow the loop, whose indices still mean the old order, and come before the lines below,
    // which take index 0 as the new enemy.
    std::rotate(enemys.begin(), enemys.begin() + 1, enemys.end());
    // The next enemy's portrait is the one the enemy bar shows.
    if (tw::GameObject* front = enemys[0].Get())
        if (tw::GameObject* p = ChildObject(*front, 0))
            if (auto* img = p->GetComponent<tw::Image>(); img && enemyIcon) {
                enemyIcon->SetSprite(img->sprite());
                MarkPortrait(iconEnermy1, img->sprite());
            }
    StartRoutine(WaitNextHero());
}

// Waits exactly as long as the slots move, so the next call finds them at rest in their places.
tw::Routine GameplayUI::WaitNextHero() {
    co_await tw::WaitForSeconds{kPortraitMoveSeconds};
    canNextHero = true;
}

void GameplayUI::KO(bool isWin) {
    StartRoutine(KoEffect(isWin));
}

// Counted from the start, the sound comes at 0.5 seconds and the letters at about 1.5, 1.6 and
// 1.7. These waits run on real time, so a slowed or stopped game does not hold them up. From the
// last letter on, the waits follow game time.
tw::Routine GameplayUI::KoEffect(bool isWin) {
    co_await tw::WaitForSecondsRealtime{0.5f};
    if (AudioManager* audio = AudioManager::InstanceIfExists()) {
        if (isWin)
            audio->PlayKoWinSound();
        else
            audio->PlayKoLoseSound();
    }
    co_await tw::WaitForSecondsRealtime{1.f};
    for (int i = 0; i < 3; ++i) {
        if (tw::Text* t = (i == 0 ? K : i == 1 ? Dot : O).Get()) {
            t->gameObject().SetActive(true);
            // Each letter starts at ten times its size and drops to twice its size in a tenth of a
            // second, about when the next one appears.
            t->transform().SetLocalScale({10, 10});
            tw::Tweens::Scale(t->transform(), Vec2{2, 2}, 0.1f).SetEase(tw::Ease::OutBounce);
        }
        if (i < 2)
            co_await tw::WaitForSecondsRealtime{0.1f};
        else
            co_await tw::WaitForSeconds{1.f};
    }
    for (int i = 0; i < 3; ++i) {
        tw::Text* t = (i == 0 ? K : i == 1 ? Dot : O).Get();
        if (t) tw::Tweens::MoveY(t->transform(), 50, 0.3f).SetEase(tw::Ease::Linear);
        // The letters leave one after another, each starting 0.15 seconds after the one before,
        // while that one's move of 0.3 is half done. Nothing waits for the last.
        if (i < 2) co_await tw::WaitForSeconds{0.15f};
    }
}

// Hides the letters but does not stop a KoEffect that is still running, which would turn on those
// it has not reached yet. It belongs after the effect.
void GameplayUI::TurnOffKO() {
    for (auto* ref : {&K, &Dot, &O})
        if (tw::Text* t = ref->Get()) t->gameObject().SetActive(false);
}
