#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/combat/EnemyTurnType.h"
#include "game/combat/SpawnReserve.h"

namespace tw {
class Camera;
class GameObject;
class GridGraph;
class Transform;
struct Template;
}  // namespace tw

// Runs one match of "MainGameplay": spawns the player's hero and the level's enemies out of the
// player's view, follows the knock-outs, brings the next enemy, and at the end stops the arena,
// asks for an end-of-match ad and opens the end-of-match popup (the unlock-hero popup after a
// try-out).
class GameplayManager : public tw::Behaviour {
public:
    // How long a knocked-out fighter stays before it goes, in scaled seconds.
    static constexpr float kKnockOutSeconds = 2.5f;
    // How long a free weapon's spawn effect shows before the weapon, in scaled seconds.
    static constexpr float kWeaponSpawnDelay = 2.f;
    static constexpr float kSpawnEffectLifetime = 3.f;
    // A spawn point counts as out of view this far beyond the visible rectangle.
    static constexpr float kOffViewMargin = 5.f;
    // Contacts the physics pools hold room for from the match's start.
    static constexpr int kReservedContacts = 768;

    // The controller of the current match; none when no match runs.
    static GameplayManager* Instance();
    // The match has ended (OnEndGame ran). Reset when the next match's controller is created.
    static inline bool EndGame = false;
    // The final knock-out has been announced. Reset with EndGame.
    static inline bool PreparedEnds = false;

    EnemyTurnType TurnType = EnemyTurnType::OnePerTurn;

    // --- settings of the scene ---
    tw::Ref<tw::GridGraph> pathGraph;
    tw::Ref<tw::Camera> cam;
    std::string spawnEffect;  // template path of the free weapon's spawn effect
    std::vector<tw::Ref<tw::Transform>> spawnPositions;
    std::vector<tw::Ref<tw::Transform>> weaponSpawnPositions;

    tw::Ref<tw::GameObject> Player;
    tw::Ref<tw::GameObject> Enemy_1;
    tw::Ref<tw::GameObject> Enemy_2;
    int CurrentEnemyCount = 0;
    // The movement joystick the HUD chose; the player's ragdoll reads it every physics step.
    tw::Ref<tw::FloatingJoystick> Joystick;
    // Opens what follows the match, at its end: the end-of-match popup with the result, or the
    // unlock-hero popup after a try-out. Set by the scene's registration, which knows the
    // popups; without it the match ends with nothing opened.
    std::function<void(bool isWin, bool tryOut)> openResult;
    // Builds that popup ahead, switched off, when the match starts (set with `openResult`).
    std::function<void(bool tryOut)> prepareResult;

    // Rows of the level's enemy list.
    int EnemyCount() const;
    // The row of the enemy being fought in a one-at-a-time level.
    int GetCurrentEnemyIndex() const { return EnemyCount() - CurrentEnemyCount; }

    void CheckGameMode();
    void PlayGame();
    void TryGame();
    void SpawnPlayer();
    void SpawnPlayerToTry();
    void SpawnEnemy();
    void SpawnTwoEnemy();
    void SpawnEnemyToTry();

    // Which enemy bar shows `character`'s health: 1 for the first (every enemy of a one-at-a-time
    // level), 2 for the second enemy of a two-at-once level, 0 for anyone else.
    int EnemyBarOf(const tw::GameObject& character) const;
    // A fighter whose health reached 0.
    void CheckEndGame(tw::GameObject& character);
    // The first call decides the result; a later one (both sides out in one contact, or the
    // player falling after the last enemy) changes nothing.
    void OnEndGame(bool isWin);
    // What the first OnEndGame decided; false before the end.
    bool Won() const { return won_; }
    void CheckAds(bool isWin);
    // A random free weapon at a random weapon spawn point, kWeaponSpawnDelay after its effect.
    void SpawnRandomWeapon();

    // True when the point lies at least kOffViewMargin outside the camera's view.
    bool IsOffView(tw::Vec2 point) const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // A jolt of the match camera: `damage` of a hit on a fighter (big ones only shake).
    void ShakeForHit(int damage);

    // An instance of a fighter or weapon template at the pose: one built while the match loaded
    // when there is one (the enemies still to come and their weapons), else a new one.
    tw::GameObject& Spawn(const tw::Template& t, tw::Vec2 position, float rotation);
    // Instances built ahead and not brought in yet.
    int ReservedCount() const { return reserve_.count(); }

private:
    void CheckEndGame1(tw::GameObject& character);
    void CheckEndGame2(tw::GameObject& character);
    tw::Routine HitStopRoutine();
    tw::Routine KnockOutOneRoutine(tw::Ref<tw::GameObject> fallen, bool isWin);
    tw::Routine KnockOutTwoRoutine(tw::Ref<tw::GameObject> fallen, bool isWin, int which);
    tw::Routine WeaponSpawnRoutine(const tw::Template* weapon, tw::Ref<tw::GameObject> effect,
                                   tw::Vec2 point, float delay);
    // Tells the HUD of a knock-out; `final` when it ends the match (the player's, or the last
    // enemy's): the first such one stops the game for a moment and sets PreparedEnds.
    void AnnounceKnockOut(const tw::Ref<tw::GameObject>& fallen, bool isWin, bool final);
    tw::GameObject* SpawnHero(int heroId);
    tw::GameObject* SpawnEnemyAt(int enemyId, tw::Vec2 point);
    tw::Vec2 PointOf(size_t spawnIndex) const;
    std::vector<size_t> OffViewSpawnIndices() const;
    // The first of those, without building the list (an enemy coming in mid-match).
    std::optional<size_t> FirstOffViewSpawnIndex() const;

    // Builds, switched off, the enemies of the rows after the first and their weapons, so that
    // the next enemy's entry only wakes them.
    void PrepareLaterEnemies();
    // Builds, switched off, the weapons the fighters on the field take when they start.
    void PrepareStartingWeapons();
    // Builds, switched off, the weapon `weaponId` (one, or one for each hand).
    void PrepareWeapons(int weaponId);

    SpawnReserve reserve_;
    bool ended_ = false;
    bool won_ = false;
    static inline tw::Ref<GameplayManager> instance_;
};
