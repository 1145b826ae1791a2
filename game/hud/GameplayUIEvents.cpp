// What the match HUD hears: the match announces health, knock-outs, the next enemy, the end,
// the skills' blocking, the boosters used and the enemies out of view on the event hub.
#include "engine/render/Camera.h"
#include "game/combat/CameraController.h"
#include "game/combat/GameplayManager.h"
#include "game/core/BeingDestroyed.h"
#include "game/hud/GameplayUI.h"

// Pairs with OnDisable: each Add returns a token that is kept in a member, and OnDisable needs
// that token to take the same handler off the hub again.
void GameplayUI::OnEnable() {
    // The handlers capture this reference instead of a bare pointer and ask it for the HUD on
    // every call, so a call that finds the HUD gone does nothing.
    const tw::Ref<GameplayUI> self(this);
    using D = DelegateManager;
    healthToken_ = D::OnFighterHealthCallback.Add(
        [self](tw::GameObject& fighter, bool isPlayer, int current, int maxH, bool now) {
            if (GameplayUI* h = self.Get())
                h->OnFighterHealth(fighter, isPlayer, current, maxH, now);
        });
    knockOutToken_ =
        D::OnKnockedOutCallback.Add([self](tw::GameObject& fighter, bool isWin, bool final) {
            if (GameplayUI* h = self.Get()) h->OnKnockedOut(fighter, isWin, final);
        });
    nextEnemyToken_ = D::OnNextEnemyCallback.Add([self] {
        if (GameplayUI* h = self.Get()) h->NextHero();
    });
    // The flag the event carries is ignored: the HUD closes the same way whatever its value.
    endToken_ = D::OnMatchEndedCallback.Add([self](bool) {
        if (GameplayUI* h = self.Get()) h->OnMatchEnded();
    });
    skillsReadyToken_ = D::OnSkillsReadyCallback.Add([self] {
        if (GameplayUI* h = self.Get()) h->SetupSkill();
    });
    skillProgressToken_ = D::OnSkillProgressCallback.Add([self](int skill, float t, float max) {
        if (GameplayUI* h = self.Get()) h->OnSkillProgress(skill, t, max);
    });
    boostersToken_ = D::OnChangeBoostersCallback.Add([self] {
        if (GameplayUI* h = self.Get()) h->UpdateSkillCount();
    });
    // Only enemy 2 has the second mark; any other number moves the first.
    offViewToken_ = D::OnEnemyOffViewCallback.Add([self](int enemy, bool on, float x, float y) {
        if (GameplayUI* h = self.Get()) {
            if (enemy == 2)
                h->OnEnableIconEnermy2(on, x, y);
            else
                h->OnEnableIconEnermy1(on, x, y);
        }
    });
    // The match camera frames the fight in what the bands leave free.
    if (tw::Camera* cam = tw::Camera::main())
        if (auto* follow = cam->GetComponent<CameraController>())
            follow->playArea = [self] {
                // OnDisable leaves this callback on the camera, so it can be called while the HUD
                // is being torn down or is gone. The camera then gets the whole screen, {0, 0, 1,
                // 1}, and PlayArea is not called on a dying object.
                GameplayUI* h = self.Get();
                return h && !IsBeingDestroyed(*h) ? h->PlayArea() : tw::Rect{0, 0, 1, 1};
            };
}

void GameplayUI::OnDisable() {
    using D = DelegateManager;
    D::OnFighterHealthCallback.Remove(healthToken_);
    D::OnKnockedOutCallback.Remove(knockOutToken_);
    D::OnNextEnemyCallback.Remove(nextEnemyToken_);
    D::OnMatchEndedCallback.Remove(endToken_);
    D::OnSkillsReadyCallback.Remove(skillsReadyToken_);
    D::OnSkillProgressCallback.Remove(skillProgressToken_);
    D::OnChangeBoostersCallback.Remove(boostersToken_);
    D::OnEnemyOffViewCallback.Remove(offViewToken_);
}

void GameplayUI::OnFighterHealth(tw::GameObject& fighter, bool isPlayer, int current, int maxH,
                                 bool now) {
    if (isPlayer) {
        SetPlayerHealth(current, maxH, now);
        return;
    }
    GameplayManager* match = GameplayManager::Instance();
    // Without a match the bar is 0, which fits neither branch below, so the update is dropped. A
    // fighter on bar 2 changes only the second enemy's bar.
    const int bar = match ? match->EnemyBarOf(fighter) : 0;
    if (bar == 1)
        SetEnemyHealth(current, maxH, now);
    else if (bar == 2)
        SetEnemy2Health(current, maxH, now);
}

// Marks the portrait on every knock-out, but shows the letters and hides the controls only on the
// final one. With isWin true and final false, an enemy's portrait is crossed out and play goes on.
// Here isWin also tells whose portrait it is: false marks the player's.
void GameplayUI::OnKnockedOut(tw::GameObject& fighter, bool isWin, bool final) {
    GameplayManager* match = GameplayManager::Instance();
    // The first enemy's mark is the fallback, also used when there is no match to ask.
    if (!isWin)
        SetIconPlayerDeath();
    else if (match && match->EnemyBarOf(fighter) == 2)
        SetIconEnemy2Death();
    else
        SetIconFirstEnemyDeath();
    if (!final) return;
    KO(isWin);
    // The letters hang on the canvas itself, outside the PlayerUI node.
    ShowPlayerUI(false);
}

void GameplayUI::OnMatchEnded() {
    ShowPlayerUI(false);
    TurnOffKO();
}
