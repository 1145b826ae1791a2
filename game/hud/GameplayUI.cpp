/*
 * Runs the display of a match: portraits, health bars, clock, level gates, edge marks and the K.O
 * letters. Start fills the widgets from the player data and the match, then prepares them for
 * drawing. During the fight the health setters store a target and a hold time for each bar, and
 * LateUpdate eases the trailing bars towards those targets. The list parts.enemys is shared state:
 * loading may trim it, and NextHero rotates it so that the front slot belongs to the current
 * enemy. Methods that mark or replace that enemy rely on this order.
 */
#include "game/hud/GameplayUI.h"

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
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiWarmUp.h"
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
#include "game/hud/GameplayUILayout.h"
#include "game/services/AudioManager.h"
#include "game/ui/framework/PopupDefinition.h"
#include "game/ui/framework/PopupManager.h"

namespace {

using tw::Vec2;
using namespace HudLayout;

// Does nothing when the object is gone or was never set, so callers pass optional parts without a
// check.
void Show(const tw::Ref<tw::GameObject>& g, bool on) {
    if (tw::GameObject* o = g.Get()) o->SetActive(on);
}

// Null when there is no such child. The enemy slots depend on child order: child 0 is the portrait
// and child 1 the death mark.
tw::GameObject* ChildObject(tw::GameObject& g, int index) {
    if (index >= g.transform().childCount()) return nullptr;
    return &g.transform().GetChild(index)->gameObject();
}

}  // namespace

// Gives null for a display that is already being destroyed, so callers do not start work on it.
GameplayUI* GameplayUI::Instance() {
    GameplayUI* g = instance_.Get();
    return g && !IsBeingDestroyed(*g) ? g : nullptr;
}

void GameplayUI::Awake() {
    instance_ = tw::Ref<GameplayUI>(this);
}

// Clears the reference only while it still points here; another display's Awake may have replaced
// it already, and that one must stay registered.
void GameplayUI::OnDestroy() {
    if (instance_.Get() == this) instance_ = {};
}

// The icons, numbers and controls have to be set up before PrepareDrawing, which works on the
// labels as they stand.
void GameplayUI::Start() {
    Show(parts.deathIcon, false);
    LoadPlayerIcon();
    Setup();
    LoadSetting();
    // The match's entering frame, a scene load's, takes the rasterising: no later frame of the
    // fight draws a glyph or a mesh for the first time.
    PrepareDrawing();
}

void GameplayUI::PrepareDrawing() {
    tw::Canvas* canvas = tw::Canvas::RootOf(gameObject());
    if (!canvas) return;
    // The scale factor is read only after a layout at the present screen size, because the labels
    // below are prepared at that scale.
    canvas->UpdateLayout(tw::Screen::size());
    const float scale = canvas->scaleFactor();
    // Every label as it shows now, the K.O letters and knock-out marks that show later
    // included, and every mesh's room.
    tw::PrepareToDraw(gameObject(), scale);
    // The labels whose numbers change during the fight, with every digit they can show.
    constexpr std::string_view kNumbers = "0123456789:%";
    // The colon in the set serves the clock and the percent sign the health labels; a label given
    // another changing character would need it added.
    for (const tw::Ref<tw::Text>* t :
         {&parts.timeText, &parts.playerPercentText, &parts.enemyPercentText,
          &parts.enemy2PercentText, &parts.preGate.level, &parts.curGate.level,
          &parts.nextGate.level})
        if (tw::Text* text = t->Get()) text->Prepare(scale, kNumbers);
    for (const auto* counts : {&parts.healthUpCount, &parts.powerUpCount, &parts.weaponCount})
        for (const tw::Ref<tw::Text>& t : *counts)
            if (tw::Text* text = t.Get()) text->Prepare(scale, kNumbers);
}

namespace {

// Null for an id without an enemy asset, and callers pass that on as the sprite.
tw::SpriteRef EnemyIconOf(const DataGameManager& data, int id) {
    const HeroesHolder::EnemyAsset* a = data.GetEnemyAssetWithId(id);
    return a ? a->Icon : nullptr;
}

void Fit(const tw::Ref<tw::Image>& img, const tw::SpriteRef& sprite, Vec2 box = kIconFit) {
    if (tw::Image* i = img.Get()) Ultility::FixedIconSize(*i, sprite, box);
}

// Null when the slot is gone, has no child or its first child carries no Image.
tw::Image* PortraitOf(const tw::Ref<tw::GameObject>& slot) {
    tw::GameObject* s = slot.Get();
    tw::GameObject* p = s ? ChildObject(*s, 0) : nullptr;
    return p ? p->GetComponent<tw::Image>() : nullptr;
}

// The edge mark shows the portrait of the enemy it stands for.
void MarkPortrait(const tw::Ref<tw::GameObject>& mark, const tw::SpriteRef& sprite) {
    // The child is found by name, so renaming "Portrait" in the mark would leave its picture
    // unchanged without an error.
    tw::GameObject* m = mark.Get();
    tw::Transform* p = m ? m->transform().Find("Portrait") : nullptr;
    if (auto* img = p ? p->gameObject().GetComponent<tw::Image>() : nullptr) img->SetSprite(sprite);
}

}  // namespace

void GameplayUI::LoadPlayerIcon() {
    if (DataGameManager* data = DataGameManager::InstanceIfExists())
        Fit(parts.playerIcon, data->GetCurrentHeroAsset().HeroIcon);
}

void GameplayUI::LoadPlayerIconTryGame() {
    if (DataGameManager* data = DataGameManager::InstanceIfExists())
        Fit(parts.playerIcon, data->GetHeroAssetWithID(data->RuntimeData().tryHeroID).HeroIcon);
}

// A try game takes its hero and enemy from the runtime data and returns before LoadGate, as the
// level bar is hidden then. Without a data manager the widgets stay as they were built.
void GameplayUI::Setup() {
    DataGameManager* data = DataGameManager::InstanceIfExists();
    if (!data) return;
    if (data->RuntimeData().IsTryGame) {
        LoadPlayerIconTryGame();
        LoadEnemyIconTryGame();
        Show(parts.levelBar, false);
        return;
    }
    LoadPlayerIcon();
    LoadEnemyIconInGame();
    Show(parts.levelBar, true);
    LoadGate();
}

void GameplayUI::LoadEnemyIconTryGame() {
    DataGameManager* data = DataGameManager::InstanceIfExists();
    Show(parts.enemy2HeathBar, false);
    // The extra slots must be hidden before the resize below; once they are off the list, nothing
    // here can reach them.
    for (size_t i = 0; i < parts.enemys.size(); ++i)
        Show(parts.enemys[i], i == 0);
    if (parts.enemys.size() > 1) parts.enemys.resize(1);
    if (parts.enemys.empty() || !data) return;
    if (tw::GameObject* s = parts.enemys[0].Get()) s->transform().SetLocalScale({1, 1});
    const tw::SpriteRef icon = EnemyIconOf(*data, data->RuntimeData().tryEnemyID);
    if (tw::Image* p = PortraitOf(parts.enemys[0])) Ultility::FixedIconSize(*p, icon, kIconFit);
    Fit(parts.enemyIcon, icon);
    MarkPortrait(parts.iconEnermy1, icon);
}

// Uses one of two layouts. With TwoPerTurn both enemies get a health bar and only the first
// portrait slot shows; otherwise there is one bar and a row of one to three portraits.
void GameplayUI::LoadEnemyIconInGame() {
    GameplayManager* match = GameplayManager::Instance();
    DataGameManager* data = DataGameManager::InstanceIfExists();
    if (match && match->TurnType == EnemyTurnType::TwoPerTurn) {
        Show(parts.enemy2HeathBar, true);
        for (size_t i = 0; i < parts.enemys.size(); ++i)
            Show(parts.enemys[i], i == 0);
        // The row steps down below the second enemy's bar.
        if (!parts.enemys.empty())
            if (tw::GameObject* s = parts.enemys[0].Get())
                if (auto* row = dynamic_cast<tw::RectTransform*>(s->transform().parent()))
                    row->SetAnchoredPosition({-kMargin, -kMargin - 2 * (kBarHeight + kBarGap)});
        LoadEnemyIcon();
        return;
    }
    Show(parts.enemy2HeathBar, false);
    // The match's own count goes first; without a match the number of enemy rows in the runtime
    // data stands in for it.
    const int count =
        match ? match->EnemyCount()
              : static_cast<int>(data ? data->RuntimeData().runtimeEnemysLevel.size() : 0);
    // Leaves before the portrait row is touched. The upper limit of 3 also keeps the index into
    // kScales in range, since only slots below `count` read it.
    if (count < 1 || count > 3 || static_cast<int>(parts.enemys.size()) < count) return;
    static constexpr float kScales[] = {1, 0.8f, 0.6f};
    for (size_t i = 0; i < parts.enemys.size(); ++i) {
        tw::GameObject* s = parts.enemys[i].Get();
        if (!s) continue;
        const bool used = static_cast<int>(i) < count;
        s->SetActive(used);
        if (!used) continue;
        // The row shrinks towards the back: with three enemies the slots get 1, 0.8 and 0.6.
        // NextHero later passes these sizes along together with the positions.
        s->transform().SetLocalScale({kScales[i], kScales[i]});
        if (count > 1)
            if (tw::GameObject* mark = ChildObject(*s, 1)) mark->SetActive(false);
    }
    // From here on the list's length is the number of enemies, and NextHero takes its last slot
    // from it.
    parts.enemys.resize(static_cast<size_t>(count));
    LoadEnemyIcon(count);
    // The conditional yields a temporary vector, empty without a data manager, and the const
    // reference keeps it alive to the end of the method.
    const auto& rows =
        data ? data->RuntimeData().runtimeEnemysLevel : std::vector<EnemySpawnChapter>{};
    if (data && !rows.empty()) {
        // Row 0 is the enemy in the front slot, so the health bar and the edge mark take the same
        // icon.
        const tw::SpriteRef icon = EnemyIconOf(*data, rows[0].id_enemy);
        Fit(parts.enemyIcon, icon);
        MarkPortrait(parts.iconEnermy1, icon);
    }
}

// Stops at the shortest of the count, the rows and the slots, so a slot without a row keeps the
// picture it had.
void GameplayUI::LoadEnemyIcon(int enemyCount) {
    DataGameManager* data = DataGameManager::InstanceIfExists();
    if (!data) return;
    const auto& rows = data->RuntimeData().runtimeEnemysLevel;
    for (int i = 0; i < enemyCount && i < static_cast<int>(rows.size()) &&
                    i < static_cast<int>(parts.enemys.size());
         ++i)
        if (tw::Image* p = PortraitOf(parts.enemys[static_cast<size_t>(i)]))
            Ultility::FixedIconSize(*p, EnemyIconOf(*data, rows[static_cast<size_t>(i)].id_enemy),
                                    kIconFit);
}

// The form for two enemies with a bar each: row 0 fills the first bar, its edge mark and the one
// visible slot, row 1 the second bar and its mark.
void GameplayUI::LoadEnemyIcon() {
    DataGameManager* data = DataGameManager::InstanceIfExists();
    if (!data) return;
    const auto& rows = data->RuntimeData().runtimeEnemysLevel;
    if (rows.size() > 0) {
        const tw::SpriteRef icon = EnemyIconOf(*data, rows[0].id_enemy);
        Fit(parts.enemyIcon, icon);
        MarkPortrait(parts.iconEnermy1, icon);
        if (tw::Image* p = parts.enemys.empty() ? nullptr : PortraitOf(parts.enemys[0]))
            Ultility::FixedIconSize(*p, icon, kIconFit);
    }
    if (rows.size() > 1) {
        const tw::SpriteRef icon = EnemyIconOf(*data, rows[1].id_enemy);
        Fit(parts.enemy2Icon, icon);
        MarkPortrait(parts.iconEnermy2, icon);
    }
}

// On level 1 the previous gate is asked for level 0; a level without enemy rows gets the X icon
// from ShowGate.
void GameplayUI::LoadGate() {
    DataGameManager* data = DataGameManager::InstanceIfExists();
    if (!data) return;
    const int level = data->UserData().CurrentGameLevel;
    ShowGate(parts.preGate, level - 1, 100);
    ShowGate(parts.curGate, level, 150);
    ShowGate(parts.nextGate, level + 1, 100);
}

// `fit` is the side of the square the icon is fitted into: 150 for the current level, 100 for its
// neighbours. The first row of the level supplies both the icon and the crown, which shows when
// its `point` is 1.
void GameplayUI::ShowGate(const Gate& gate, int level, float fit) {
    DataGameManager* data = DataGameManager::InstanceIfExists();
    if (!data) return;
    if (tw::Text* t = gate.level.Get()) t->SetText(std::to_string(level));
    const std::vector<EnemySpawnChapter> rows = data->GetEnemysWithLevel(level);
    if (rows.empty()) {
        Fit(gate.Icon, parts.spriteHolder.XIcon, {fit, fit});
        Show(gate.crown, false);
        return;
    }
    Fit(gate.Icon, EnemyIconOf(*data, rows[0].id_enemy), {fit, fit});
    Show(gate.crown, rows[0].point == 1);
}

void GameplayUI::OnClickPauseBtn() {
    UI::PopupManager* popups = UI::PopupManager::InstanceIfExists();
    if (!popups) return;
    if (UI::PopupDefinition* popup = popups->SetPopup(UI::PopupManager::labels::PausePopup))
        popup->SetIsCompleted(true);
}

// A missing setting or 0 means the left side, any other value the right. The match's joystick is
// switched together with the visible control, so that it reads the one the player can touch.
void GameplayUI::LoadSetting() {
    const bool right = tw::PlayerPrefs::GetInt("ST_CONTROL", 0) != 0;
    Show(parts.LeftControl, !right);
    Show(parts.RightControl, right);
    if (GameplayManager* match = GameplayManager::Instance())
        match->Joystick = right ? parts.RightJoystick : parts.LeftJoystick;
}

void GameplayUI::ShowPlayerUI(bool shown) {
    if (parts.playerUI) parts.playerUI->SetActive(shown);
}

// Rounds to the nearest whole number, with halves going to the even one in the default rounding
// mode: 0.125 gives 12% and 0.375 gives 38%. A fraction of 0.004 already reads 0%.
std::string GameplayUI::PercentText(float fraction) {
    return std::to_string(static_cast<int>(std::nearbyint(fraction * 100))) + "%";
}

// Both parts are cut, not rounded: 125.7 seconds give 02:05. Minutes are not folded into hours, so
// 3600 seconds give 60:00.
std::string GameplayUI::ClockText(float seconds) {
    const int ss = static_cast<int>(std::fmod(seconds, 60.f));
    const int mm = static_cast<int>(seconds / 60);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", mm, ss);
    return buf;
}

// The main bar and the percentage jump to the new value: 30 of 120 gives a fill of 0.25 and 25%.
// The trailing bar stays behind for ProcessHealthBar to move, unless `now` puts it in place at
// once. A maximum of 0 gives an empty bar instead of a division by zero.
void GameplayUI::SetBar(int current, int maxH, bool now, float& fill, tw::Image* main,
                        tw::Image* trail, tw::Text* percent, float& timer) {
    fill = maxH != 0 ? static_cast<float>(current) / static_cast<float>(maxH) : 0.f;
    if (now && trail) trail->transform().SetLocalScale({fill, 1});
    if (main) main->transform().SetLocalScale({fill, 1});
    if (percent) percent->SetText(PercentText(fill));
    // Every change starts the hold again, so under quick hits the trail waits until
    // kTrailHoldSeconds after the last one.
    timer = kTrailHoldSeconds;
}

// The fill and the timer are passed by reference, which is how ProcessHealthBar later learns where
// this bar's trail has to go and when it may start.
void GameplayUI::SetPlayerHealth(int current, int maxH, bool now) {
    SetBar(current, maxH, now, playerHpFillAmount, parts.playerFillBgMain.Get(),
           parts.playerFillBg.Get(), parts.playerPercentText.Get(), playerHpTime);
}

void GameplayUI::SetEnemyHealth(int current, int maxH, bool now) {
    SetBar(current, maxH, now, enemyHpFillAmount, parts.enemyFillBgMain.Get(),
           parts.enemyFillBg.Get(), parts.enemyPercentText.Get(), enemy1HpTime);
}

void GameplayUI::SetEnemy2Health(int current, int maxH, bool now) {
    SetBar(current, maxH, now, enemy2HpFillAmount, parts.enemy2FillBgMain.Get(),
           parts.enemy2FillBg.Get(), parts.enemy2PercentText.Get(), enemy2HpTime);
}

void GameplayUI::LateUpdate() {
    FitSafeArea();
    ProcessTimeCount();
    ProcessHealthBar();
}

void GameplayUI::ProcessTimeCount() {
    timeCount += tw::Time::deltaTime();
    // The text changes once a second; setting the same one would lay it out again.
    if (tw::Text* t = parts.timeText.Get())
        if (std::string text = ClockText(timeCount); text != t->text()) t->SetText(std::move(text));
}

void GameplayUI::ProcessHealthBar() {
    const float dt = tw::Time::deltaTime();
    // Clamped to exactly 0, which is what lets the trail test below compare the timer with 0.
    for (float* timer : {&playerHpTime, &enemy1HpTime, &enemy2HpTime})
        *timer = std::max(0.f, *timer - dt);
    auto trail = [dt](float timer, tw::Image* bar, float fill) {
        if (timer != 0 || !bar) return;
        // Each frame covers a share of the gap that is left, so the trail slows as it closes in.
        // The cap at 1 makes a long frame land on the fill instead of running past it.
        const float t = std::min(1.f, dt * kTrailSpeed);
        const Vec2 s = bar->transform().localScale();
        bar->transform().SetLocalScale({s.x + (fill - s.x) * t, 1});
    };
    trail(playerHpTime, parts.playerFillBg.Get(), playerHpFillAmount);
    trail(enemy1HpTime, parts.enemyFillBg.Get(), enemyHpFillAmount);
    // The second bar is eased only while it is shown; its hold timer runs down either way.
    if (tw::GameObject* bar2 = parts.enemy2HeathBar.Get(); bar2 && bar2->activeSelf())
        trail(enemy2HpTime, parts.enemy2FillBg.Get(), enemy2HpFillAmount);
}

// Places a mark on the screen's rim for an enemy. A disabled mark is only hidden and keeps its old
// position; with an edge point missing the mark is left as it is.
void GameplayUI::PlaceEdgeIcon(tw::GameObject* icon, bool enable, float scaleX, float scaleY) {
    if (!icon) return;
    if (!enable) {
        icon->SetActive(false);
        return;
    }
    tw::Transform* left1 = parts.edgeLeft.point1.Get();
    tw::Transform* left2 = parts.edgeLeft.point2.Get();
    tw::Transform* down1 = parts.edgeDown.point1.Get();
    tw::Transform* down2 = parts.edgeDown.point2.Get();
    if (!left1 || !left2 || !down1 || !down2) return;
    // Each scale runs between two edge points, 0 at point1 and 1 at point2, so 0.5 is halfway.
    // Only the x of the bottom pair and the y of the left pair count.
    const Vec2 target{down1->position().x + (down2->position().x - down1->position().x) * scaleX,
                      left1->position().y + (left2->position().y - left1->position().y) * scaleY};
    // Read before the mark is activated. A mark already on show glides to its target, while a new
    // one appears right there instead of sliding in from where it was last hidden.
    const bool wasShown = icon->activeSelf();
    icon->SetActive(true);
    if (wasShown) {
        const Vec2 p = icon->transform().position();
        // Covers ten times the frame time of the remaining gap: a fifth at 0.02 s, and all of it
        // from 0.1 s on.
        const float t = std::min(1.f, tw::Time::deltaTime() * 10);
        icon->transform().SetPosition(p + (target - p) * t);
    } else {
        icon->transform().SetPosition(target);
    }
    // The arrow points off the side the enemy is beyond (a corner: the nearer side).
    if (tw::Transform* arrow = icon->transform().Find("Arrow")) {
        // Offsets from the middle; the larger one picks the side and a tie goes to left or right.
        // For (0.9, 0.4) they are 0.4 and -0.1, so the arrow sits on the right and is turned by
        // -90.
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
    PlaceEdgeIcon(parts.iconEnermy1.Get(), enable, scaleX, scaleY);
}

void GameplayUI::OnEnableIconEnermy2(bool enable, float scaleX, float scaleY) {
    PlaceEdgeIcon(parts.iconEnermy2.Get(), enable, scaleX, scaleY);
}

void GameplayUI::SetIconPlayerDeath() {
    Show(parts.deathIcon, true);
}

// The front slot is the current enemy, because NextHero rotates the list after each fallen one.
void GameplayUI::SetIconFirstEnemyDeath() {
    if (parts.enemys.empty()) return;
    if (tw::GameObject* s = parts.enemys[0].Get())
        if (tw::GameObject* mark = ChildObject(*s, 1)) mark->SetActive(true);
}

void GameplayUI::SetIconEnemy2Death() {
    Show(parts.enemy2DeathIcon, true);
}

// Moves the portrait row on by one enemy. A call made while the last move is still running is
// dropped, not queued.
void GameplayUI::NextHero() {
    GameplayManager* match = GameplayManager::Instance();
    if ((match && match->EnemyCount() <= 1) || !canNextHero || parts.enemys.size() < 2) return;
    // Blocks further calls until WaitNextHero ends; a second move started halfway would read
    // positions between two slots as its targets.
    canNextHero = false;
    // Each portrait moves into the slot of the one before it, the first to the back. Nothing
    // moves before the tweens first run, so the slots are read as they stand.
    const size_t last = parts.enemys.size() - 1;
    // With three portraits, 0 goes to the place of 2, 1 to that of 0 and 2 to that of 1, each
    // taking on the size of its new place as well.
    for (size_t i = 0; i < parts.enemys.size(); ++i) {
        tw::GameObject* s = parts.enemys[i].Get();
        if (!s) continue;
        tw::GameObject* slot = parts.enemys[i == 0 ? last : i - 1].Get();
        // When the neighbouring slot is gone, the portrait falls back to the origin at full size.
        const Vec2 position = slot ? slot->transform().localPosition() : Vec2{};
        const Vec2 scale = slot ? slot->transform().localScale() : Vec2{1, 1};
        tw::Tweens::LocalMove(s->transform(), position, kPortraitMoveSeconds)
            .SetEase(tw::Ease::Linear);
        tw::Tweens::Scale(s->transform(), scale, kPortraitMoveSeconds).SetEase(tw::Ease::OutBounce);
    }
    // The fallen enemy's portrait is marked once every slot has been read.
    if (tw::GameObject* fallen = parts.enemys[0].Get())
        if (tw::GameObject* mark = ChildObject(*fallen, 1)) mark->SetActive(true);
    // Brings the list in line with the new places: {A, B, C} becomes {B, C, A}. It must come after
    // the loop and the marking, which both use the old order.
    std::rotate(parts.enemys.begin(), parts.enemys.begin() + 1, parts.enemys.end());
    // The next enemy's portrait is the one the enemy bar shows.
    if (tw::GameObject* front = parts.enemys[0].Get())
        if (tw::GameObject* p = ChildObject(*front, 0))
            if (auto* img = p->GetComponent<tw::Image>(); img && parts.enemyIcon) {
                parts.enemyIcon->SetSprite(img->sprite());
                MarkPortrait(parts.iconEnermy1, img->sprite());
            }
    StartRoutine(WaitNextHero());
}

// Waits exactly as long as the portrait tweens are set to last, on scaled time.
tw::Routine GameplayUI::WaitNextHero() {
    co_await tw::WaitForSeconds{kPortraitMoveSeconds};
    canNextHero = true;
}

void GameplayUI::KO(bool isWin) {
    StartRoutine(KoEffect(isWin));
}

// Plays the sound after half a second and, a second later, drops in K, the dot and O one after
// another. They hold for a second, then move off in the same order. Everything up to the last
// letter waits on real time, so a slowed game does not delay it; the hold and the exit wait on
// scaled time.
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
        // The label is looked up again on every pass, because it may have been destroyed during
        // the wait before.
        if (tw::Text* t = (i == 0 ? parts.K : i == 1 ? parts.Dot : parts.O).Get()) {
            t->gameObject().SetActive(true);
            // The letter starts at five times its resting size and shrinks from 10 to 2 within a
            // tenth of a second.
            t->transform().SetLocalScale({10, 10});
            tw::Tweens::Scale(t->transform(), Vec2{2, 2}, 0.1f).SetEase(tw::Ease::OutBounce);
        }
        // Only short gaps separate the letters; the pass of the last one waits the full second
        // that the finished word stays up.
        if (i < 2)
            co_await tw::WaitForSecondsRealtime{0.1f};
        else
            co_await tw::WaitForSeconds{1.f};
    }
    for (int i = 0; i < 3; ++i) {
        tw::Text* t = (i == 0 ? parts.K : i == 1 ? parts.Dot : parts.O).Get();
        if (t) tw::Tweens::MoveY(t->transform(), 50, 0.3f).SetEase(tw::Ease::Linear);
        if (i < 2) co_await tw::WaitForSeconds{0.15f};
    }
}

// KoEffect leaves the three letters active at its end, so they stay switched on until this is
// called.
void GameplayUI::TurnOffKO() {
    for (auto* ref : {&parts.K, &parts.Dot, &parts.O})
        if (tw::Text* t = ref->Get()) t->gameObject().SetActive(false);
}
