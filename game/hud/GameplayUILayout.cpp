// The match HUD's layout: the canvas and every object of the HUD, in HudParts.
#include "game/hud/GameplayUILayout.h"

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
#include "engine/render/Camera.h"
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
#include "game/combat/CameraController.h"
#include "game/combat/GameInput.h"
#include "game/combat/GameplayManager.h"
#include "game/combat/KeyboardSteering.h"
#include "game/combat/MyJoystick.h"
#include "game/core/BeingDestroyed.h"
#include "game/core/Ultility.h"
#include "game/data/DataGameManager.h"
#include "game/hud/GameplayUI.h"

using namespace HudLayout;
#include "game/hud/SkillButtons.h"
#include "game/services/AudioManager.h"
#include "game/ui/framework/FirstRunHints.h"
#include "game/ui/framework/PopupDefinition.h"
#include "game/ui/framework/PopupManager.h"
#include "game/ui/framework/UIButton.h"

namespace {

using namespace HudLayout;

using tw::Vec2;

// The HUD draws between the screen canvas and the popups.
constexpr int kHudCanvasOrder = 50;
// Layout units: the canvas is 1080 units high at any aspect (16:9 is 1920 wide, 21:9 2520),
// so the top band and the corners keep their size and a wider phone only widens the middle.
constexpr Vec2 kReference{1920, 1080};
// The foot of the screen belongs to the ad banner (50 dp on a phone).
constexpr float kBannerBand = 160;
// The top band: bars, clock, level bar and pause; nothing reaches lower on the sides than the
// second enemy's bar.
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
constexpr float kArrowSize = 40;
constexpr float kEdgeInset = kArrowOffset + kArrowSize / 2 + 4;

tw::Color Hex(uint32_t rgb, float a = 1) {
    return Palette::FromHex(rgb, a);
}

tw::RectTransform& Rt(tw::GameObject& g) {
    return tw::UiFactory::RectOf(g);
}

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
    Rt(root).Place(anchor, {kBarHeight + 12 + kTrack, kBarHeight}, position, anchor);
    const float side = rightSide ? 1.f : 0.f;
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
    const Vec2 fill{kTrack - 18, kTrackH - 18};
    const Vec2 inset{rightSide ? -4.f : 4.f, 0};
    tw::Image& trail = Decor(track.gameObject(), "Trail", Hex(0xFFE9A8));
    Rt(trail.gameObject()).Place({side, 0.5f}, fill, inset, sidePivot);
    tw::Image& main =
        Decor(track.gameObject(), "Fill", Hex(rightSide ? Palette::kEnemyRing : Palette::kGo));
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
    area.SetAnchors({right ? 0.5f : 0.f, 0}, {right ? 1.f : 0.5f, 1});
    area.SetOffsetMin({0, kBannerBand});
    area.SetOffsetMax({0, -kTopBand});
    joystick = tw::Ref<tw::FloatingJoystick>(stick);
    // The game's stick on the same area raises the steering events.
    MyJoystick& mine = stick.gameObject().AddComponent<MyJoystick>();
    if (tw::Transform* bg = stick.transform().Find("Background"))
        mine.imgBg = tw::Ref<tw::Image>(bg->gameObject().GetComponent<tw::Image>());
    tw::Ref<GameInput> bridge(input);
    mine.onMove.AddListener([bridge](Vec2 dir) {
        if (GameInput* g = bridge.Get()) g->OnMove(dir);
    });
    mine.onMoveEnd.AddListener([bridge] {
        if (GameInput* g = bridge.Get()) g->OnEndMove();
    });
    return control;
}

tw::Text& MakeLetter(tw::GameObject& parent, const std::string& name, const std::string& ch,
                     float x) {
    tw::Text& t = Label(parent, name, ch, 100, Hex(Palette::kGold));
    t.SetOutline(Hex(Palette::kInk), 8);
    Rt(t.gameObject()).Place({0.5f, 0.5f}, {150, 150}, {x, 60});
    t.gameObject().SetActive(false);
    return t;
}

tw::SpriteRef CrownSprite() {
    return tw::Shapes::Polygon(
        "HudCrown", 128, 96,
        {{0, 0}, {1, 0}, {1, 0.85f}, {0.76f, 0.42f}, {0.5f, 1}, {0.24f, 0.42f}, {0, 0.85f}});
}

// A gate of the level bar: a disc with the level's enemy, its number below, a crown above.
HudParts::Gate MakeGate(tw::GameObject& bar, const std::string& name, float x, float size,
                        bool current) {
    tw::Image& disc = Decor(bar, name, Hex(current ? Palette::kGold : 0xFFFFFF, current ? 1 : 0.8f),
                            tw::Shapes::Circle(128));
    Rt(disc.gameObject()).Place({0.5f, 0.5f}, {size + 24, size + 24}, {x, -10});
    Rt(Decor(disc.gameObject(), "Inner", Hex(Palette::kInk), tw::Shapes::Circle(128)).gameObject())
        .Stretch(7, 7, 7, 7);
    tw::Image& icon = Decor(disc.gameObject(), "Icon", tw::Color::White());
    icon.SetPreserveAspect(true);
    Rt(icon.gameObject()).Place({0.5f, 0.5f}, {size, size});
    // The number sits on a dark plate of its own, so it reads over the light rim.
    tw::Image& plate = Decor(disc.gameObject(), "LevelPlate", Hex(Palette::kInk),
                             tw::Shapes::RoundedBox(48, 48, 18));
    plate.SetType(tw::Image::Type::Sliced);
    Rt(plate.gameObject())
        .Place({0.5f, 0}, current ? tw::Vec2{120, 76} : tw::Vec2{104, 64}, {0, -16});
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
    tw::GameObject& g = tw::UiFactory::CreateNode(parent, name);
    Rt(g).Stretch();
    nodes.emplace_back(Rt(g));
    return g;
}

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

GameplayUI& GameplayUI::Create() {
    tw::GameObject& canvas =
        tw::UiFactory::CreateCanvas("GameplayUI", kHudCanvasOrder, kReference, 1.f);
    GameplayUI& ui = canvas.AddComponent<GameplayUI>();
    GameInput& input = canvas.AddComponent<GameInput>();
    ui.parts.spriteHolder = SpritesHolder::Create();

    // Under the controls: a mark never hides a button.
    tw::GameObject& marks = SafeNode(canvas, "EdgeMarks", ui.parts.safeNodes);
    tw::GameObject& frame = tw::UiFactory::CreateNode(marks, "EdgeFrame");
    Rt(frame).Stretch(kMargin + kEdgeInset, kBannerBand + kEdgeInset, kMargin + kEdgeInset,
                      kTopBand + kEdgeInset);
    const auto leftDown = Corner(frame, "LeftDown", {0, 0});
    const auto leftUp = Corner(frame, "LeftUp", {0, 1});
    const auto rightDown = Corner(frame, "RightDown", {1, 0});
    const auto rightUp = Corner(frame, "RightUp", {1, 1});
    ui.parts.edgeLeft = {leftDown, leftUp};
    ui.parts.edgeRight = {rightDown, rightUp};
    ui.parts.edgeDown = {leftDown, rightDown};
    ui.parts.edgeUp = {leftUp, rightUp};
    ui.parts.iconEnermy1 = tw::Ref<tw::GameObject>(MakeEdgeMark(marks, "IconEnermy1"));
    ui.parts.iconEnermy2 = tw::Ref<tw::GameObject>(MakeEdgeMark(marks, "IconEnermy2"));

    tw::GameObject& playerUI = SafeNode(canvas, "PlayerUI", ui.parts.safeNodes);
    ui.parts.playerUI = tw::Ref<tw::GameObject>(playerUI);
    ui.parts.LeftControl = tw::Ref<tw::GameObject>(
        MakeControl(playerUI, "LeftControl", false, input, ui.parts.LeftJoystick));
    ui.parts.RightControl = tw::Ref<tw::GameObject>(
        MakeControl(playerUI, "RightControl", true, input, ui.parts.RightJoystick));
    SkillButtons::Build(ui);
    canvas.AddComponent<KeyboardSteering>();
    UI::FirstRunHints::Attach(canvas, ui.parts.LeftJoystick, ui.parts.RightJoystick);

    const BarParts player =
        MakeBar(playerUI, "PlayerBar", false, {kMargin, -kMargin}, Palette::kHeroRing);
    ui.parts.playerIcon = tw::Ref<tw::Image>(player.icon);
    ui.parts.playerFillBgMain = tw::Ref<tw::Image>(player.main);
    ui.parts.playerFillBg = tw::Ref<tw::Image>(player.trail);
    ui.parts.playerPercentText = tw::Ref<tw::Text>(player.percent);
    ui.parts.deathIcon = tw::Ref<tw::GameObject>(player.death);

    const BarParts enemy =
        MakeBar(playerUI, "EnemyBar", true, {-kMargin, -kMargin}, Palette::kEnemyRing);
    ui.parts.enemyIcon = tw::Ref<tw::Image>(enemy.icon);
    ui.parts.enemyFillBgMain = tw::Ref<tw::Image>(enemy.main);
    ui.parts.enemyFillBg = tw::Ref<tw::Image>(enemy.trail);
    ui.parts.enemyPercentText = tw::Ref<tw::Text>(enemy.percent);

    const BarParts enemy2 =
        MakeBar(playerUI, "Enemy2Bar", true, {-kMargin, -kMargin - kBarHeight - kBarGap},
                Palette::kEnemyRing);
    ui.parts.enemy2HeathBar =
        tw::Ref<tw::GameObject>(enemy2.icon->transform().parent()->parent()->gameObject());
    ui.parts.enemy2Icon = tw::Ref<tw::Image>(enemy2.icon);
    ui.parts.enemy2FillBgMain = tw::Ref<tw::Image>(enemy2.main);
    ui.parts.enemy2FillBg = tw::Ref<tw::Image>(enemy2.trail);
    ui.parts.enemy2PercentText = tw::Ref<tw::Text>(enemy2.percent);
    ui.parts.enemy2DeathIcon = tw::Ref<tw::GameObject>(enemy2.death);

    // The queue of a one-at-a-time level under the enemy's bar: the enemy being fought in front
    // (nearest the bar, largest), the next ones behind it.
    tw::GameObject& row = tw::UiFactory::CreateNode(playerUI, "EnemyRow");
    Rt(row).Place({1, 1}, {400, 130}, {-kMargin, -kMargin - kBarHeight - kBarGap}, {1, 1});
    for (int i = 0; i < 3; ++i) {
        tw::Image& slot = Decor(row, "Slot" + std::to_string(i), Hex(Palette::kEnemyRing),
                                tw::Shapes::Circle(128));
        Rt(slot.gameObject()).Place({1, 0.5f}, {120, 120}, {-65.f - 130.f * i, 0});
        tw::Image& portrait = Decor(slot.gameObject(), "Portrait", tw::Color::White());
        Rt(portrait.gameObject()).Place({0.5f, 0.5f}, kIconFit);
        portrait.SetPreserveAspect(true);
        tw::Text& mark = Label(slot.gameObject(), "Death", "X", 110, Hex(Palette::kInk));
        mark.SetOutline(tw::Color::White(), 6);
        Rt(mark.gameObject()).Stretch();
        mark.gameObject().SetActive(false);
        ui.parts.enemys.emplace_back(slot.gameObject());
    }

    tw::GameObject& bar = tw::UiFactory::CreateNode(playerUI, "LevelBar");
    Rt(bar).Place({0.5f, 1}, {520, 340}, {0, -126}, {0.5f, 1});
    bar.transform().SetLocalScale({kLevelBarScale, kLevelBarScale});
    tw::Image& line = Decor(bar, "Line", Hex(0xFFFFFF, 0.55f));
    Rt(line.gameObject()).Place({0.5f, 0.5f}, {360, 10}, {0, -10});
    ui.parts.preGate = MakeGate(bar, "PreGate", -190, 100, false);
    ui.parts.curGate = MakeGate(bar, "CurGate", 0, 150, true);
    ui.parts.nextGate = MakeGate(bar, "NextGate", 190, 100, false);
    ui.parts.levelBar = tw::Ref<tw::GameObject>(bar);

    // Pause, right of the clock: away from both thumbs' corners.
    tw::Button& pause = UI::CreateUIButton(playerUI, "PauseButton", "", Hex(Palette::kInk, 0.8f),
                                           {kPauseSize, kPauseSize});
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
    ui.parts.pauseButton = tw::Ref<tw::GameObject>(pause.gameObject());

    tw::GameObject& top = SafeNode(canvas, "ClockArea", ui.parts.safeNodes);
    tw::Image& pill = tw::UiFactory::CreatePanel(top, "ClockBg", Hex(Palette::kInk, 0.6f), 30);
    pill.SetRaycastTarget(false);
    Rt(pill.gameObject()).Place({0.5f, 1}, {280, 100}, {0, -kMargin}, {0.5f, 1});
    tw::Text& clock = Label(pill.gameObject(), "Time", "00:00", 76);
    Rt(clock.gameObject()).Stretch();
    ui.parts.timeText = tw::Ref<tw::Text>(clock);

    tw::GameObject& ko = tw::UiFactory::CreateNode(canvas, "KO");
    Rt(ko).Stretch();
    ui.parts.K = tw::Ref<tw::Text>(MakeLetter(ko, "K", "K", -170));
    ui.parts.Dot = tw::Ref<tw::Text>(MakeLetter(ko, "Dot", ".", 0));
    ui.parts.O = tw::Ref<tw::Text>(MakeLetter(ko, "O", "O", 170));
    ui.FitSafeArea();
    return ui;
}

void GameplayUI::FitSafeArea() {
    const tw::Vec2 screen = tw::Screen::size();
    const auto* scaler = gameObject().GetComponent<tw::CanvasScaler>();
    const float scale = scaler ? scaler->ScaleFactor(screen) : 1.f;
    if (scale <= 0) return;
    const tw::ScreenInsets in = tw::Screen::safeInsets();
    for (const auto& ref : parts.safeNodes) {
        tw::RectTransform* rt = ref.Get();
        if (!rt) continue;
        rt->SetOffsetMin({in.left / scale, in.bottom / scale});
        rt->SetOffsetMax({-in.right / scale, -in.top / scale});
    }
    if (tw::GameObject* pause = parts.pauseButton.Get()) {
        const float side = std::max(kPauseSize, kMinTouchDp * tw::Screen::density() / scale);
        tw::RectTransform& rt = Rt(*pause);
        if (rt.sizeDelta().x != side) rt.SetSizeDelta({side, side});
    }
}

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
    if (right <= left || top <= bottom) return {0, 0, 1, 1};
    return {left, bottom, right - left, top - bottom};
}
