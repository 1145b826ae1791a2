#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/combat/SkillDetail.h"
#include "game/combat/SkillType.h"

class CharacterManager;

// The player's three match skills: health up (a full heal), power up (half again as much attack
// for a while) and get weapon (a free weapon drops into the arena). Each use costs one booster
// of the player's record; with none left the skill can still be had for a rewarded video, which
// costs nothing. After use a skill is blocked for a fixed time, which the HUD shows as a
// shrinking overlay on its button. Lives on the player's root object.
class SkillManager : public tw::Behaviour {
public:
    using SkillType = ::SkillType;
    using SkillDetail = ::SkillDetail;

    // Seconds of scaled time each skill stays blocked after use.
    static constexpr float kHealthUpBlockSeconds = 5;
    static constexpr float kPowerUpBlockSeconds = 5;
    static constexpr float kWeaponBlockSeconds = 30;
    // Health up heals this percentage of the maximum: all of it.
    static constexpr float kHealthUpPercent = 100;

    // --- settings, and the state of the three skills ---
    SkillDetail healthUp, powerUp, getWeapon;
    tw::Ref<CharacterManager> characterManager;

    // The booster feeding `skill` in UserDataSave::Boosters; -1 for a skill without one.
    static int BoosterIndex(SkillType skill);

    // A skill button was pressed: spends a booster, or offers a video when none is left.
    void UsingSkill(SkillType skill);

    // Start routines: run the skill unless it is blocked.
    tw::Routine healthWait();
    tw::Routine powerWait();
    tw::Routine getWeaponWait();
    // Blocking routines: report the elapsed share to the skill's button until `timeWait`
    // seconds of scaled time have passed, then run `action`.
    tw::Routine TimeProcessHealthUp(float timeWait, std::function<void()> action);
    tw::Routine TimeProcessPowerUp(float timeWait, std::function<void()> action);
    tw::Routine TimeProcessWeapon(float timeWait, std::function<void()> action);

    void Awake() override;
    void Start() override;

private:
    SkillDetail* Detail(SkillType skill);
    tw::Routine StartRoutineOf(SkillType skill);
    tw::Routine Run(SkillType skill);
    tw::Routine TimeProcess(SkillType skill, float timeWait, std::function<void()> action);
    // Spends a booster if one is left, saving the record; false when none was.
    static bool SpendBooster(SkillType skill);
    static void ReportProcess(SkillType skill, float timeP, float maxTime);
    static void RefreshCounts();
};
