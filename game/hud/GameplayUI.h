#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/DelegateManager.h"
#include "game/hud/HudParts.h"
#include "game/hud/PausableHud.h"

class SkillManager;

// The heads-up display of the match: the control layout with its joystick and skill buttons,
// the match clock, the health bars with their trailing bars, the portraits and death marks, the
// edge marks of enemies out of view, the level bar, the pause button and the knock-out letters.
// It holds no rules: it listens, while enabled, to what the match controller, the fighters, the
// skills and the camera announce on the event hub, and tells the camera what it leaves free.
//
// Everything but the knock-out letters sits inside the screen's safe area (clear of cut-outs),
// the foot of the screen is left to the ad banner, and the middle of the screen, where the
// fighters usually are, is left free.
class GameplayUI : public tw::Behaviour, public UI::PausableHud {
public:
    using Pair = HudParts::Pair;
    using Gate = HudParts::Gate;

    // Seconds a trailing bar holds its old length before it catches up.
    static constexpr float kTrailHoldSeconds = 1.f;
    static constexpr float kTrailSpeed = 8.f;
    static constexpr float kPortraitMoveSeconds = 0.25f;

    // The HUD of the current match; none outside a match.
    static GameplayUI* Instance();
    // Builds the HUD's canvas in the scene being built.
    static GameplayUI& Create();

    // The HUD's objects, made by its layout.
    HudParts parts;

    float playerHpFillAmount = 1, enemyHpFillAmount = 1, enemy2HpFillAmount = 1;
    float timeCount = 0;
    bool canNextHero = true;
    float playerHpTime = 0, enemy1HpTime = 0, enemy2HpTime = 0;

    void SetPlayerHealth(int current, int maxH, bool now);
    void SetEnemyHealth(int current, int maxH, bool now);
    void SetEnemy2Health(int current, int maxH, bool now);
    // The edge mark of an enemy out of view; the fractions place it along the screen edges.
    void OnEnableIconEnermy1(bool enable, float scaleX, float scaleY);
    void OnEnableIconEnermy2(bool enable, float scaleX, float scaleY);
    void SetIconPlayerDeath();
    void SetIconFirstEnemyDeath();
    void SetIconEnemy2Death();
    // The portrait row moves on to the next enemy of a one-at-a-time level.
    void NextHero();
    // The knock-out letters; a routine the caller starts on this HUD.
    tw::Routine KoEffect(bool isWin);
    void KO(bool isWin);
    void TurnOffKO();
    // The control layout of the saved setting; hands its joystick to the match controller.
    void LoadSetting() override;
    // The pause popup hides the player's controls and bars, and shows them again on continue.
    void ShowPlayerUI(bool shown) override;
    void Setup();
    void LoadPlayerIcon();
    void LoadPlayerIconTryGame();
    void LoadEnemyIconInGame();
    void LoadEnemyIconTryGame();
    // Portraits of the first `enemyCount` enemies into the row's slots.
    void LoadEnemyIcon(int enemyCount);
    // The two bars' portraits of a two-at-a-time level.
    void LoadEnemyIcon();
    // The level bar: the previous, current and next level's gates.
    void LoadGate();
    // Opens the pause popup.
    void OnClickPauseBtn();

    // --- skill buttons: built by SkillButtons, driven in GameplayUISkills.cpp ---
    tw::Ref<SkillManager> skillManager;
    // Empties every overlay and shows the counts.
    void SetupSkill();
    // Also after boosters were bought while paused.
    void UpdateSkillCount() override;
    // A blocked skill's button: the overlay shows the share of `maxTime` still to run.
    void UpdateProcessHealthUpSkill(float timeP, float maxTime);
    void UpdateProcessPowerUpSkill(float timeP, float maxTime);
    void UpdateProcessWeaponSkill(float timeP, float maxTime);
    // The skill buttons' handlers.
    void UsingHealthUpSkill();
    void UsingPowerUpSkill();
    void UsingWeaponSkill();

    // Text of a health percentage: 12.5 shows 12%, 37.5 shows 38%.
    static std::string PercentText(float fraction);
    // The match clock's text: 65.4 s shows 01:05.
    static std::string ClockText(float seconds);
    // The part of the screen where the fight is seen: inside the safe area, above the banner and
    // the skill buttons, below the bars at the top; as fractions of the screen (0 to 1, from the
    // bottom left).
    tw::Rect PlayArea() const;

    void Awake() override;
    // Listens to the match (GameplayUIEvents.cpp) while enabled.
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void ProcessTimeCount();
    void ProcessHealthBar();

private:
    // The digits of the clock, bars and counts and the knock-out letters, rasterised once the
    // canvas has its scale (after the first frame): a glyph's first drawing would cost a frame
    // of the fight.
    void PrepareDrawing();
    // Every frame (GameplayUILayout.cpp): the safe nodes follow the screen's insets (a phone turned
    // between its two landscapes moves the cut-out to the other side) and the pause button keeps 48
    // dp.
    void FitSafeArea();
    void SetBar(int current, int maxH, bool now, float& fill, tw::Image* main, tw::Image* trail,
                tw::Text* percent, float& timer);
    void PlaceEdgeIcon(tw::GameObject* icon, bool enable, float scaleX, float scaleY);
    tw::Routine WaitNextHero();
    void ShowGate(const Gate& gate, int level, float fit);

    void OnFighterHealth(tw::GameObject& fighter, bool isPlayer, int current, int maxH, bool now);
    void OnKnockedOut(tw::GameObject& fighter, bool isWin, bool final);
    void OnMatchEnded();
    void OnSkillProgress(int skill, float timeP, float maxTime);

    DelegateManager::OnFighterHealthDelegate::Token healthToken_;
    DelegateManager::OnKnockedOutDelegate::Token knockOutToken_;
    DelegateManager::OnNextEnemyDelegate::Token nextEnemyToken_;
    DelegateManager::OnMatchEndedDelegate::Token endToken_;
    DelegateManager::OnSkillsReadyDelegate::Token skillsReadyToken_;
    DelegateManager::OnSkillProgressDelegate::Token skillProgressToken_;
    DelegateManager::OnChangeBoostersDelegate::Token boostersToken_;
    DelegateManager::OnEnemyOffViewDelegate::Token offViewToken_;

    static inline tw::Ref<GameplayUI> instance_;
};
