/*
 * Runs the player's booster skills. A press with a booster in stock starts the skill at once; with
 * none left it first asks for a rewarded video, and both ways lead to the same Run routine. Run
 * blocks the skill through its isUsing flag, applies the effect and passes a closing action to
 * TimeProcess, a separate routine that reports progress and runs the action when the time is up.
 * Shield has no booster, detail or sound here, and UsingSkill turns it away.
 */
#include "game/combat/SkillManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/combat/CharacterManager.h"
#include "game/combat/GameplayManager.h"
#include "game/core/BeingDestroyed.h"
#include "game/core/DelegateManager.h"
#include "game/data/DataGameManager.h"
#include "game/services/AudioManager.h"
#include "game/services/QuillManager.h"

namespace {

constexpr const char* kBoosterEvent = "event_booster_collect";

// The analytics parameter naming the booster a skill took.
const char* BoosterParameter(SkillType skill) {
    switch (skill) {
        case SkillType::HealthUp:
            return "out_booster_1";
        case SkillType::PowerUp:
            return "out_booster_2";
        case SkillType::GetWeapon:
            return "out_booster_3";
        case SkillType::Shield:
            break;
    }
    return "";
}

// Asks for the audio manager only if one exists; without it the skill runs silently.
void PlaySound(SkillType skill) {
    AudioManager* audio = AudioManager::InstanceIfExists();
    if (!audio) return;
    switch (skill) {
        case SkillType::HealthUp:
            audio->PlayBoosterBloodSound();
            break;
        case SkillType::PowerUp:
            audio->PlayBoosterPowerSound();
            break;
        case SkillType::GetWeapon:
            audio->PlayBoosterWeaponSound();
            break;
        case SkillType::Shield:
            break;
    }
}

}  // namespace

// The index is the skill's place in the player's stored Boosters, so changing the numbers would
// swap the counts players own. -1 means the skill has no booster.
int SkillManager::BoosterIndex(SkillType skill) {
    switch (skill) {
        case SkillType::HealthUp:
            return 0;
        case SkillType::PowerUp:
            return 1;
        case SkillType::GetWeapon:
            return 2;
        case SkillType::Shield:
            break;
    }
    return -1;
}

// Points into this component's own members, so the result must not outlive it. Null means the
// skill cannot be run.
SkillDetail* SkillManager::Detail(SkillType skill) {
    switch (skill) {
        case SkillType::HealthUp:
            return &healthUp;
        case SkillType::PowerUp:
            return &powerUp;
        case SkillType::GetWeapon:
            return &getWeapon;
        case SkillType::Shield:
            break;
    }
    return nullptr;
}

void SkillManager::Awake() {
    characterManager = tw::Ref<CharacterManager>(GetComponent<CharacterManager>());
    for (const SkillDetail* d : {&healthUp, &powerUp, &getWeapon})
        d->StopEffect();
}

void SkillManager::Start() {
    DelegateManager::OnSkillsReadyCallback.Invoke();
}

void SkillManager::UsingSkill(SkillType skill) {
    const int index = BoosterIndex(skill);
    const SkillDetail* detail = Detail(skill);
    DataGameManager* data = DataGameManager::InstanceIfExists();
    if (index < 0 || !detail || !data) return;
    // This path needs no isUsing check of its own, as Run turns a blocked skill away before
    // spending anything.
    if (data->UserData().Boosters[static_cast<size_t>(index)] > 0) {
        StartRoutine(StartRoutineOf(skill));
        RefreshCounts();
        return;
    }
    // Checked before the video is offered, so that the player does not watch one for a skill that
    // is still blocked.
    if (detail->isUsing) return;
    QuillManager* quill = QuillManager::Instance();
    if (!quill) return;
    // The reward may come after the player is gone (knocked out, or the scene left).
    quill->ShowRewardInGame([self = tw::Ref<SkillManager>(this), skill] {
        SkillManager* skills = self.Get();
        if (!skills || IsBeingDestroyed(*skills) || !skills->gameObject().activeInHierarchy())
            return;
        // Run checks isUsing again, which matters because the skill may have been started by other
        // means between the request and the reward.
        skills->StartRoutine(skills->StartRoutineOf(skill));
        RefreshCounts();
    });
}

tw::Routine SkillManager::StartRoutineOf(SkillType skill) {
    switch (skill) {
        case SkillType::HealthUp:
            return healthWait();
        case SkillType::PowerUp:
            return powerWait();
        case SkillType::GetWeapon:
            return getWeaponWait();
        case SkillType::Shield:
            break;
    }
    return {};
}

tw::Routine SkillManager::healthWait() {
    return Run(SkillType::HealthUp);
}

tw::Routine SkillManager::powerWait() {
    return Run(SkillType::PowerUp);
}

tw::Routine SkillManager::getWeaponWait() {
    return Run(SkillType::GetWeapon);
}

bool SkillManager::SpendBooster(SkillType skill) {
    DataGameManager* data = DataGameManager::InstanceIfExists();
    const int index = BoosterIndex(skill);
    if (!data || index < 0) return false;
    const size_t booster = static_cast<size_t>(index);
    // Keeps the count from going below zero. Run ignores the false result, since having none left
    // is normal after a video.
    if (data->UserData().Boosters[booster] < 1) return false;
    // A booster used is a change to what the player owns: the ledger applies and saves it.
    data->wallet().CommitMarkers([data, booster] { --data->UserData().Boosters[booster]; });
    return true;
}

tw::Routine SkillManager::Run(SkillType skill) {
    SkillDetail* blocked = Detail(skill);
    // A press while the skill is blocked changes nothing and spends nothing.
    if (!blocked || blocked->isUsing) co_return;
    SkillDetail& detail = *blocked;
    // Nothing is awaited between the check and this line, so a second press cannot slip in and
    // start the skill twice.
    detail.isUsing = true;
    PlaySound(skill);
    // After a video with no booster left nothing is spent.
    SpendBooster(skill);
    // Reached only by a skill that really starts, so refused presses are not logged, while starts
    // paid for by a video are.
    if (QuillManager* quill = QuillManager::Instance())
        quill->LogBehaviour(kBoosterEvent, {BoosterParameter(skill), 1});

    CharacterManager* fighter = characterManager.Get();
    switch (skill) {
        case SkillType::HealthUp:
            if (fighter) fighter->AddHealth(kHealthUpPercent);
            detail.PlayEffect();
            StartRoutine(TimeProcessHealthUp(kHealthUpBlockSeconds, [this] {
                healthUp.StopEffect();
                healthUp.isUsing = false;
            }));
            break;
        case SkillType::PowerUp: {
            // The half is cut to a whole number, so an attack of 15 becomes 15 + 7 = 22. That
            // rounding could not be undone by dividing, so the closing action keeps the old value
            // and sets it back to 15. As isUsing blocks a second power-up until then, the saved
            // value is not one this skill has already raised.
            const int before = fighter ? fighter->Attack() : 0;
            if (fighter) fighter->SetAttack(before + static_cast<int>(before * 0.5));
            detail.PlayEffect();
            StartRoutine(TimeProcessPowerUp(kPowerUpBlockSeconds, [this, before] {
                if (CharacterManager* f = characterManager.Get()) f->SetAttack(before);
                powerUp.StopEffect();
                powerUp.isUsing = false;
            }));
            break;
        }
        case SkillType::GetWeapon:
            // The weapon lands a while later; the skill stays blocked far longer.
            if (GameplayManager* match = GameplayManager::Instance()) match->SpawnRandomWeapon();
            detail.PlayEffect();
            // The effect is a burst that ends by itself.
            StartRoutine(
                TimeProcessWeapon(kWeaponBlockSeconds, [this] { getWeapon.isUsing = false; }));
            break;
        case SkillType::Shield:
            break;
    }
    co_await tw::NextFrame{};
}

tw::Routine SkillManager::TimeProcessHealthUp(float timeWait, std::function<void()> action) {
    return TimeProcess(SkillType::HealthUp, timeWait, std::move(action));
}

tw::Routine SkillManager::TimeProcessPowerUp(float timeWait, std::function<void()> action) {
    return TimeProcess(SkillType::PowerUp, timeWait, std::move(action));
}

tw::Routine SkillManager::TimeProcessWeapon(float timeWait, std::function<void()> action) {
    return TimeProcess(SkillType::GetWeapon, timeWait, std::move(action));
}

// Reports progress until timeWait has passed, then closes the skill. With a wait of 1 and frames
// of 0.4 it reports 0, 0.4 and 0.8, leaves the loop at 1.2 and sends a last report of exactly 1 of
// 1, so listeners end on a full value without overshoot. A wait of zero goes straight to the
// action.
tw::Routine SkillManager::TimeProcess(SkillType skill, float timeWait,
                                      std::function<void()> action) {
    float elapsed = 0;
    while (elapsed < timeWait) {
        ReportProcess(skill, elapsed, timeWait);
        // Scaled time: a pause holds the overlay, slow motion stretches it.
        const float dt = tw::Time::deltaTime();
        elapsed += dt;
        co_await tw::WaitForSeconds{dt};
    }
    // Runs before the last report, so a listener that reacts to the full value finds the skill
    // already unblocked.
    if (action) action();
    ReportProcess(skill, timeWait, timeWait);
}

void SkillManager::ReportProcess(SkillType skill, float timeP, float maxTime) {
    DelegateManager::OnSkillProgressCallback.Invoke(static_cast<int>(skill), timeP, maxTime);
}

void SkillManager::RefreshCounts() {
    DelegateManager::OnChangeBoostersCallback.Invoke();
}
