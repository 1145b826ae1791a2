#include "game/ui/menus/GameplayUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Ease.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Shapes.h"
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

namespace {

using tw::Vec2;

constexpr Vec2 kIconFit{100, 100};
// The HUD draws between the screen canvas and the popups.
constexpr int kHudCanvasOrder = 50;

tw::Color Hex(uint32_t rgb, float a = 1) {
    return Palette::FromHex(rgb, a);
}

tw::RectTransform& Rt(tw::GameObject& g) {
    return tw::UiFactory::RectOf(g);
}

void Show(const tw::Ref<tw::GameObject>& g, bool on) {
    if (tw::GameObject* o = g.Get()) o->SetActive(on);
}

tw::GameObject* ChildObject(tw::GameObject& g, int index) {
    if (index >= g.transform().childCount()) return nullptr;
    return &g.transform().GetChild(index)->gameObject();
}

struct BarParts {
    tw::Image* icon;
    tw::Image* main;
    tw::Image* trail;
    tw::Text* percent;
    tw::GameObject* death;
};

// A portrait with its health bar: the bar shrinks towards the portrait's side.
BarParts MakeBar(tw::GameObject& parent, const std::string& name, bool rightSide, Vec2 position,
                 uint32_t ring) {
    tw::GameObject& root = tw::UiFactory::CreateNode(parent, name);
    const Vec2 anchor{rightSide ? 1.f : 0.f, 1};
    Rt(root).Place(anchor, {640, 120}, position, anchor);

    tw::Image& frame =
        tw::UiFactory::CreateImage(root, "IconFrame", Hex(ring), tw::Shapes::Circle(128));
    Rt(frame.gameObject()).Place({rightSide ? 1.f : 0.f, 0.5f}, {120, 120});
    tw::Image& icon = tw::UiFactory::CreateImage(frame.gameObject(), "Icon", tw::Color::White());
    Rt(icon.gameObject()).Place({0.5f, 0.5f}, kIconFit);
    icon.SetPreserveAspect(true);
    tw::GameObject& death =
        tw::UiFactory::CreateText(frame.gameObject(), "Death", "X", 110, Hex(Palette::kEnemyRing))
            .gameObject();
    Rt(death).Stretch();
    death.SetActive(false);

    tw::Image& track = tw::UiFactory::CreatePanel(root, "Track", Hex(Palette::kInk), 12);
    const float barX = rightSide ? -140.f : 140.f;
    const Vec2 barPivot{rightSide ? 1.f : 0.f, 0.5f};
    Rt(track.gameObject()).Place({rightSide ? 1.f : 0.f, 0.5f}, {480, 46}, {barX, 0}, barPivot);
    tw::Image& trail =
        tw::UiFactory::CreateImage(track.gameObject(), "Trail", Hex(0xFFFFFF, 0.85f));
    Rt(trail.gameObject())
        .Place({rightSide ? 1.f : 0.f, 0.5f}, {468, 34}, {rightSide ? -6.f : 6.f, 0}, barPivot);
    tw::Image& main = tw::UiFactory::CreateImage(
        track.gameObject(), "Fill", Hex(rightSide ? Palette::kEnemyRing : Palette::kGreen));
    Rt(main.gameObject())
        .Place({rightSide ? 1.f : 0.f, 0.5f}, {468, 34}, {rightSide ? -6.f : 6.f, 0}, barPivot);
    tw::Text& percent = tw::UiFactory::CreateText(track.gameObject(), "Percent", "100%", 34);
    Rt(percent.gameObject()).Stretch();
    return {&icon, &main, &trail, &percent, &death};
}

// One hand's layout: the joystick over that half of the screen.
tw::GameObject& MakeControl(tw::GameObject& parent, const std::string& name, bool right,
                            GameInput& input, tw::Ref<tw::FloatingJoystick>& joystick) {
    tw::GameObject& control = tw::UiFactory::CreateNode(parent, name);
    auto& rt = Rt(control);
    rt.SetAnchors({right ? 0.5f : 0.f, 0}, {right ? 1.f : 0.5f, 0.8f});
    rt.SetOffsetMin({});
    rt.SetOffsetMax({});
    tw::FloatingJoystick& stick = tw::FloatingJoystick::Create(control, "Joystick", 260);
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
    tw::Text& t = tw::UiFactory::CreateText(parent, name, ch, 90, Hex(Palette::kGold));
    t.SetOutline(Hex(Palette::kInk), 6);
    t.SetBold(true);
    Rt(t.gameObject()).Place({0.5f, 0.5f}, {140, 140}, {x, 60});
    t.gameObject().SetActive(false);
    return t;
}

}  // namespace

GameplayUI* GameplayUI::Instance() {
    GameplayUI* g = instance_.Get();
    return g && !IsBeingDestroyed(*g) ? g : nullptr;
}

GameplayUI& GameplayUI::Create() {
    tw::GameObject& canvas = tw::UiFactory::CreateCanvas("GameplayUI", kHudCanvasOrder);
    GameplayUI& ui = canvas.AddComponent<GameplayUI>();
    canvas.AddComponent<MyInputManager>();
    GameInput& input = canvas.AddComponent<GameInput>();

    tw::GameObject& playerUI = tw::UiFactory::CreateNode(canvas, "PlayerUI");
    Rt(playerUI).Stretch();
    ui.playerUI = tw::Ref<tw::GameObject>(playerUI);
    ui.LeftControl = tw::Ref<tw::GameObject>(
        MakeControl(playerUI, "LeftControl", false, input, ui.LeftJoystick));
    ui.RightControl = tw::Ref<tw::GameObject>(
        MakeControl(playerUI, "RightControl", true, input, ui.RightJoystick));
    canvas.AddComponent<KeyboardSteering>();

    const BarParts player = MakeBar(playerUI, "PlayerBar", false, {30, -30}, Palette::kHeroRing);
    ui.playerIcon = tw::Ref<tw::Image>(player.icon);
    ui.playerFillBgMain = tw::Ref<tw::Image>(player.main);
    ui.playerFillBg = tw::Ref<tw::Image>(player.trail);
    ui.playerPercentText = tw::Ref<tw::Text>(player.percent);
    ui.deathIcon = tw::Ref<tw::GameObject>(player.death);

    const BarParts enemy = MakeBar(playerUI, "EnemyBar", true, {-30, -30}, Palette::kEnemyRing);
    ui.enemyIcon = tw::Ref<tw::Image>(enemy.icon);
    ui.enemyFillBgMain = tw::Ref<tw::Image>(enemy.main);
    ui.enemyFillBg = tw::Ref<tw::Image>(enemy.trail);
    ui.enemyPercentText = tw::Ref<tw::Text>(enemy.percent);

    const BarParts enemy2 = MakeBar(playerUI, "Enemy2Bar", true, {-30, -170}, Palette::kEnemyRing);
    ui.enemy2HeathBar =
        tw::Ref<tw::GameObject>(enemy2.icon->transform().parent()->parent()->gameObject());
    ui.enemy2Icon = tw::Ref<tw::Image>(enemy2.icon);
    ui.enemy2FillBgMain = tw::Ref<tw::Image>(enemy2.main);
    ui.enemy2FillBg = tw::Ref<tw::Image>(enemy2.trail);
    ui.enemy2PercentText = tw::Ref<tw::Text>(enemy2.percent);
    ui.enemy2DeathIcon = tw::Ref<tw::GameObject>(enemy2.death);

    // The portrait row of a one-at-a-time level, under the clock; the front one is the largest.
    tw::GameObject& row = tw::UiFactory::CreateNode(playerUI, "EnemyRow");
    Rt(row).Place({0.5f, 1}, {420, 130}, {0, -150});
    for (int i = 0; i < 3; ++i) {
        tw::Image& slot = tw::UiFactory::CreateImage(
            row, "Slot" + std::to_string(i), Hex(Palette::kEnemyRing), tw::Shapes::Circle(128));
        Rt(slot.gameObject()).Place({0.5f, 0.5f}, {120, 120}, {-130.f + 130.f * i, 0});
        tw::Image& portrait =
            tw::UiFactory::CreateImage(slot.gameObject(), "Portrait", tw::Color::White());
        Rt(portrait.gameObject()).Place({0.5f, 0.5f}, kIconFit);
        portrait.SetPreserveAspect(true);
        tw::GameObject& mark =
            tw::UiFactory::CreateText(slot.gameObject(), "Death", "X", 110, Hex(Palette::kInk))
                .gameObject();
        Rt(mark).Stretch();
        mark.SetActive(false);
        ui.enemys.emplace_back(slot.gameObject());
    }

    tw::Text& clock = tw::UiFactory::CreateText(canvas, "Time", "00:00", 56);
    Rt(clock.gameObject()).Place({0.5f, 1}, {300, 80}, {0, -50});
    ui.timeText = tw::Ref<tw::Text>(clock);

    for (int i = 0; i < 2; ++i) {
        tw::Image& mark =
            tw::UiFactory::CreateImage(canvas, "IconEnermy" + std::to_string(i + 1),
                                       Hex(Palette::kEnemyRing), tw::Shapes::RegularPolygon(3, 96));
        Rt(mark.gameObject()).Place({0, 0}, {70, 70});
        mark.SetRaycastTarget(false);
        mark.gameObject().SetActive(false);
        (i == 0 ? ui.iconEnermy1 : ui.iconEnermy2) = tw::Ref<tw::GameObject>(mark.gameObject());
    }

    tw::GameObject& ko = tw::UiFactory::CreateNode(canvas, "KO");
    Rt(ko).Stretch();
    ui.K = tw::Ref<tw::Text>(MakeLetter(ko, "K", "K", -150));
    ui.Dot = tw::Ref<tw::Text>(MakeLetter(ko, "Dot", ".", 0));
    ui.O = tw::Ref<tw::Text>(MakeLetter(ko, "O", "O", 150));
    return ui;
}

void GameplayUI::Awake() {
    instance_ = tw::Ref<GameplayUI>(this);
}

void GameplayUI::OnDestroy() {
    if (instance_.Get() == this) instance_ = {};
}

void GameplayUI::Start() {
    Show(deathIcon, false);
    Setup();
    LoadSetting();
}

void GameplayUI::Setup() {
    DataGameManager* data = DataGameManager::InstanceIfExists();
    GameplayManager* match = GameplayManager::Instance();
    if (!data) return;
    const RuntimeDataGame& rt = data->RuntimeData();
    auto fit = [](const tw::Ref<tw::Image>& img, const tw::SpriteRef& sprite) {
        if (tw::Image* i = img.Get()) Ultility::FixedIconSize(*i, sprite, kIconFit);
    };
    auto enemyIconOf = [data](int id) -> tw::SpriteRef {
        const HeroesHolder::EnemyAsset* a = data->GetEnemyAssetWithId(id);
        return a ? a->Icon : nullptr;
    };
    auto portrait = [](const tw::Ref<tw::GameObject>& slot) -> tw::Image* {
        tw::GameObject* s = slot.Get();
        tw::GameObject* p = s ? ChildObject(*s, 0) : nullptr;
        return p ? p->GetComponent<tw::Image>() : nullptr;
    };
    if (rt.IsTryGame) {
        fit(playerIcon, data->GetHeroAssetWithID(rt.tryHeroID).HeroIcon);
        Show(enemy2HeathBar, false);
        for (size_t i = 0; i < enemys.size(); ++i)
            Show(enemys[i], i == 0);
        if (enemys.size() > 1) enemys.resize(1);
        if (tw::Image* p = portrait(enemys[0]))
            Ultility::FixedIconSize(*p, enemyIconOf(rt.tryEnemyID), kIconFit);
        fit(enemyIcon, enemyIconOf(rt.tryEnemyID));
        return;
    }
    fit(playerIcon, data->GetCurrentHeroAsset().HeroIcon);
    const auto& rows = rt.runtimeEnemysLevel;
    const bool two = match && match->TurnType == EnemyTurnType::TwoPerTurn;
    Show(enemy2HeathBar, two);
    if (two) {
        for (size_t i = 0; i < enemys.size(); ++i)
            Show(enemys[i], i == 0);
        if (rows.size() > 0) fit(enemyIcon, enemyIconOf(rows[0].id_enemy));
        if (rows.size() > 1) fit(enemy2Icon, enemyIconOf(rows[1].id_enemy));
        if (tw::Image* p = portrait(enemys[0]); p && !rows.empty())
            Ultility::FixedIconSize(*p, enemyIconOf(rows[0].id_enemy), kIconFit);
        return;
    }
    const size_t n = std::min<size_t>(rows.size(), 3);
    static constexpr float kScales[] = {1, 0.8f, 0.6f};
    for (size_t i = 0; i < enemys.size(); ++i) {
        Show(enemys[i], i < std::max<size_t>(n, 1));
        if (tw::GameObject* s = enemys[i].Get())
            s->transform().SetLocalScale({kScales[i], kScales[i]});
        if (tw::GameObject* s = enemys[i].Get())
            if (tw::GameObject* mark = ChildObject(*s, 1)) mark->SetActive(false);
    }
    enemys.resize(std::max<size_t>(n, 1));
    for (size_t i = 0; i < n; ++i)
        if (tw::Image* p = portrait(enemys[i]))
            Ultility::FixedIconSize(*p, enemyIconOf(rows[i].id_enemy), kIconFit);
    if (!rows.empty()) fit(enemyIcon, enemyIconOf(rows[0].id_enemy));
}

void GameplayUI::LoadSetting() {
    const bool right = tw::PlayerPrefs::GetInt("ST_CONTROL", 0) != 0;
    Show(LeftControl, !right);
    Show(RightControl, right);
    if (GameplayManager* match = GameplayManager::Instance())
        match->Joystick = right ? RightJoystick : LeftJoystick;
}

void GameplayUI::ShowPlayerUI(bool shown) {
    if (playerUI) playerUI->SetActive(shown);
}

std::string GameplayUI::PercentText(float fraction) {
    return std::to_string(static_cast<int>(std::nearbyint(fraction * 100))) + "%";
}

std::string GameplayUI::ClockText(float seconds) {
    const int ss = static_cast<int>(std::fmod(seconds, 60.f));
    const int mm = static_cast<int>(seconds / 60);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", mm, ss);
    return buf;
}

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
    ProcessTimeCount();
    ProcessHealthBar();
}

void GameplayUI::ProcessTimeCount() {
    timeCount += tw::Time::deltaTime();
    if (tw::Text* t = timeText.Get()) t->SetText(ClockText(timeCount));
}

void GameplayUI::ProcessHealthBar() {
    const float dt = tw::Time::deltaTime();
    for (float* timer : {&playerHpTime, &enemy1HpTime, &enemy2HpTime})
        *timer = std::max(0.f, *timer - dt);
    auto trail = [dt](float timer, tw::Image* bar, float fill) {
        if (timer != 0 || !bar) return;
        const float t = std::min(1.f, dt * kTrailSpeed);
        const Vec2 s = bar->transform().localScale();
        bar->transform().SetLocalScale({s.x + (fill - s.x) * t, 1});
    };
    trail(playerHpTime, playerFillBg.Get(), playerHpFillAmount);
    trail(enemy1HpTime, enemyFillBg.Get(), enemyHpFillAmount);
    if (tw::GameObject* bar2 = enemy2HeathBar.Get(); bar2 && bar2->activeSelf())
        trail(enemy2HpTime, enemy2FillBg.Get(), enemy2HpFillAmount);
}

void GameplayUI::PlaceEdgeIcon(tw::GameObject* icon, bool enable, float scaleX, float scaleY) {
    if (!icon) return;
    if (!enable) {
        icon->SetActive(false);
        return;
    }
    auto* rt = dynamic_cast<tw::RectTransform*>(&icon->transform());
    const bool wasShown = icon->activeSelf();
    icon->SetActive(true);
    if (!rt) return;
    // Along the canvas edges, 60 units in.
    auto* parent = dynamic_cast<tw::RectTransform*>(rt->parent());
    if (!parent) return;
    const Vec2 size = parent->size();
    rt->SetAnchors({0, 0}, {0, 0});
    const Vec2 target{60 + (size.x - 120) * scaleX, 60 + (size.y - 120) * scaleY};
    if (wasShown) {
        const Vec2 p = rt->anchoredPosition();
        const float t = std::min(1.f, tw::Time::deltaTime() * 10);
        rt->SetAnchoredPosition(p + (target - p) * t);
    } else {
        rt->SetAnchoredPosition(target);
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
    if (enemys.empty()) return;
    if (tw::GameObject* s = enemys[0].Get())
        if (tw::GameObject* mark = ChildObject(*s, 1)) mark->SetActive(true);
}

void GameplayUI::SetIconEnemy2Death() {
    Show(enemy2DeathIcon, true);
}

void GameplayUI::NextHero() {
    GameplayManager* match = GameplayManager::Instance();
    if ((match && match->EnemyCount() <= 1) || !canNextHero || enemys.size() < 2) return;
    canNextHero = false;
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
        const size_t to = i == 0 ? last : i - 1;
        if (i == 0)
            if (tw::GameObject* mark = ChildObject(*s, 1)) mark->SetActive(true);
        tw::Tweens::LocalMove(s->transform(), positions[to], kPortraitMoveSeconds)
            .SetEase(tw::Ease::Linear);
        tw::Tweens::Scale(s->transform(), scales[to], kPortraitMoveSeconds)
            .SetEase(tw::Ease::OutBounce);
    }
    std::rotate(enemys.begin(), enemys.begin() + 1, enemys.end());
    // The next enemy's portrait is the one the enemy bar shows.
    if (tw::GameObject* front = enemys[0].Get())
        if (tw::GameObject* p = ChildObject(*front, 0))
            if (auto* img = p->GetComponent<tw::Image>(); img && enemyIcon)
                enemyIcon->SetSprite(img->sprite());
    StartRoutine(WaitNextHero());
}

tw::Routine GameplayUI::WaitNextHero() {
    co_await tw::WaitForSeconds{kPortraitMoveSeconds};
    canNextHero = true;
}

void GameplayUI::KO(bool isWin) {
    StartRoutine(KoEffect(isWin));
}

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
        if (i < 2) co_await tw::WaitForSeconds{0.15f};
    }
}

void GameplayUI::TurnOffKO() {
    for (auto* ref : {&K, &Dot, &O})
        if (tw::Text* t = ref->Get()) t->gameObject().SetActive(false);
}
