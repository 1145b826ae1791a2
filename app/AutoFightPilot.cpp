/*
 * Plays a match by itself and then asks the engine to quit. Update drives it all: a match object
 * not seen before resets the counters, then hits are counted and the stick is steered until the
 * match ends, when one summary line is logged.
 */
#include "app/AutoFightPilot.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/combat/GameplayManager.h"
#include "game/combat/KeyboardSteering.h"
#include "game/combat/PilotSteering.h"
#include "game/combat/WeaponManager.h"
#include "game/data/DataGameManager.h"
#include "game/hud/GameplayUI.h"

std::string AutoFightPilot::Summary(int level, bool won, double seconds, int given, int taken,
                                    int pickUps) {
    char buf[160];
    std::snprintf(buf, sizeof buf,
                  "Autofight: level %d, %s, %.2f s, hits given %d, hits taken %d, weapon "
                  "pick-ups %d",
                  level, won ? "win" : "loss", seconds, given, taken, pickUps);
    return buf;
}

void AutoFightPilot::Begin(GameplayManager& match) {
    match_ = tw::Ref<GameplayManager>(match);
    startTime_ = tw::Time::time();
    // Full bars, so the first drop already counts as a hit.
    playerFill_ = enemyFill_ = enemy2Fill_ = 1;
    given_ = taken_ = pickUps_ = 0;
    reported_ = false;
}

// Compares each bar with its fill on the last call: 1 to 0.8 adds one hit, a refill adds none, and
// both enemies add to the same count. Pick-ups are a running total copied over, not added up.
void AutoFightPilot::Count(GameplayManager& match) {
    // Hits as the HUD shows them: every drop of a health bar.
    if (GameplayUI* ui = GameplayUI::Instance()) {
        if (ui->playerHpFillAmount < playerFill_) ++taken_;
        if (ui->enemyHpFillAmount < enemyFill_) ++given_;
        if (ui->enemy2HpFillAmount < enemy2Fill_) ++given_;
        playerFill_ = ui->playerHpFillAmount;
        enemyFill_ = ui->enemyHpFillAmount;
        enemy2Fill_ = ui->enemy2HpFillAmount;
    }
    // Pick-ups: free weapons the player took from the arena, not the ones it starts with.
    if (tw::GameObject* player = match.Player.Get())
        if (auto* weapons = player->GetComponent<WeaponManager>()) pickUps_ = weapons->pickUps;
}

void AutoFightPilot::Steer(GameplayManager& match) {
    tw::FloatingJoystick* stick = match.Joystick.Get();
    if (!stick) return;
    // When not steering, a zero direction is still fed, so the stick does not keep its last push.
    const bool steering = !standStill && !GameplayManager::PreparedEnds;
    KeyboardSteering::Feed(*stick, steering ? PilotSteering::Direction(match) : tw::Vec2{});
}

void AutoFightPilot::Update() {
    GameplayManager* match = GameplayManager::Instance();
    if (!match) return;
    if (match_.Get() != match) Begin(*match);
    if (reported_) return;
    // Comes before the end test so that the blow that ends the match is counted.
    Count(*match);
    if (!GameplayManager::EndGame) {
        Steer(*match);
        return;
    }
    // Update may run again before the quit takes effect; this keeps it to one summary.
    reported_ = true;
    DataGameManager* data = DataGameManager::InstanceIfExists();
    const bool won = match->Won();
    tw::Log::Info(Summary(data ? data->UserData().CurrentGameLevel : 0, won,
                          tw::Time::time() - startTime_, given_, taken_, pickUps_));
    tw::Engine::Get().RequestQuit();
}
