/*
 * Carries a match from its first spawns to its result. Awake picks the turn type from the level's
 * rows, then Start puts the player on the field first, because enemy spawn points are judged from
 * a camera centred on the player. CheckEndGame turns a fallen fighter into a routine that
 * announces it, waits, removes it, and then brings the next enemy, leaves the other one fighting
 * or calls OnEndGame. CurrentEnemyCount ties these steps together: it picks the next row and tells
 * whether a knock-out is final. Fighters and weapons needed later wait in reserve_, and Spawn
 * takes them from there.
 */
#include "game/combat/GameplayManager.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/GridGraph.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/combat/CameraController.h"
#include "game/combat/CharacterManager.h"
#include "game/combat/MatchTimeScale.h"
#include "game/combat/WeaponDetail.h"
#include "game/combat/WeaponManager.h"
#include "game/core/BeingDestroyed.h"
#include "game/core/DelegateManager.h"
#include "game/data/DataGameManager.h"
#include "game/data/PlayableRecord.h"
#include "game/services/AdsManger.h"
#include "game/services/AudioManager.h"
#include "game/services/QuillManager.h"

namespace {

DataGameManager* Data() {
    return DataGameManager::InstanceIfExists();
}

// Returns a reference, so the case without a data manager needs a list that outlives the call; the
// static empty one serves, and callers see a level with no rows.
const std::vector<EnemySpawnChapter>& Rows() {
    static const std::vector<EnemySpawnChapter> none;
    DataGameManager* data = Data();
    return data ? data->RuntimeData().runtimeEnemysLevel : none;
}

int CurrentGameLevel() {
    DataGameManager* data = Data();
    return data ? data->UserData().CurrentGameLevel : 0;
}

bool IsTryGame() {
    DataGameManager* data = Data();
    return data && data->RuntimeData().IsTryGame;
}

// Compares identity, so an empty reference matches no fighter.
bool Is(const tw::Ref<tw::GameObject>& ref, const tw::GameObject& object) {
    return ref.Get() == &object;
}

}  // namespace

// A controller already being torn down counts as none, so callers do not reach into a match that
// is going away.
GameplayManager* GameplayManager::Instance() {
    GameplayManager* g = instance_.Get();
    return g && !IsBeingDestroyed(*g) ? g : nullptr;
}

int GameplayManager::EnemyCount() const {
    return static_cast<int>(Rows().size());
}

// The end flags are static and would carry over from the previous match, so they are cleared here.
// The turn type must be known before Start, where PlayGame branches on it.
void GameplayManager::Awake() {
    instance_ = tw::Ref<GameplayManager>(this);
    PreparedEnds = false;
    EndGame = false;
    CheckGameMode();
    if (QuillManager* quill = QuillManager::Instance())
        quill->LogAds("Level " + std::to_string(CurrentGameLevel()));
}

void GameplayManager::OnDestroy() {
    // Only the registered controller clears the registration; if a newer one has already taken it
    // over in its Awake, that one stays.
    if (instance_.Get() == this) instance_ = {};
    // Leaving the match leaves no freeze or pause behind.
    tw::Time::EndTimeScale(kHitStopScaleKey);
    tw::Time::EndTimeScale(kPopupScaleKey);
}

// Two at once needs at least two rows and a time_show of 1 in the first. The size test comes
// first, so rows[0] is not read from an empty list.
void GameplayManager::CheckGameMode() {
    const auto& rows = Rows();
    TurnType = rows.size() > 1 && rows[0].time_show == 1 ? EnemyTurnType::TwoPerTurn
                                                         : EnemyTurnType::OnePerTurn;
}

void GameplayManager::Start() {
    // Fighters tangled together touch in some six hundred places at the busiest moments of a
    // match; Box2D's pools get that room now rather than in the middle of a fight.
    tw::Physics2D::ReserveContacts(gameObject(), kReservedContacts);
    if (IsTryGame())
        TryGame();
    else
        PlayGame();
    if (AudioManager* audio = AudioManager::InstanceIfExists()) {
        audio->TurnOnBgMap();
        // Hits then find their sound players ready.
        audio->PrepareSoundPlayers(AudioManager::kMatchSoundPlayers);
    }
    // The end opens a large popup; built now, the frame of the end only shows it.
    if (prepareResult) prepareResult(IsTryGame());
}

// A try-out has a single enemy outside the level's rows. The count of 1 makes its knock-out final,
// and the turn type is set again because Awake chose it from the level's rows, which may ask for
// two at once.
void GameplayManager::TryGame() {
    CurrentEnemyCount = 1;
    SpawnPlayerToTry();
    TurnType = EnemyTurnType::OnePerTurn;
    SpawnEnemyToTry();
    PrepareStartingWeapons();
}

void GameplayManager::PlayGame() {
    tw::Log::Info("Level: " + std::to_string(CurrentGameLevel()));
    if (QuillManager* quill = QuillManager::Instance()) quill->SetUserLevel(0);
    // Starts at the number of rows and drops by one for each beaten enemy that is not the last.
    // SpawnEnemy derives its row from it, so it must be set before the first spawn: with 3 rows, 3
    // - 3 gives row 0.
    CurrentEnemyCount = EnemyCount();
    SpawnPlayer();
    if (TurnType == EnemyTurnType::TwoPerTurn) {
        SpawnTwoEnemy();
    } else {
        SpawnEnemy();
        PrepareLaterEnemies();
    }
    PrepareStartingWeapons();
}

// Must run after the spawns, since it finds the fighters through Player, Enemy_1 and Enemy_2.
// Empty slots are skipped, such as Enemy_2 in a one-at-a-time level.
void GameplayManager::PrepareStartingWeapons() {
    // The fighters on the field take their weapons in their first frame, which is no longer
    // the match's loading: built now, those weapons only wake then.
    for (const tw::Ref<tw::GameObject>* fighter : {&Player, &Enemy_1, &Enemy_2})
        if (tw::GameObject* g = fighter->Get())
            if (auto* holder = g->GetComponentInChildren<WeaponManager>(true)) {
                holder->PrepareAhead();
                PrepareWeapons(holder->StartingWeaponId());
            }
}

// An id outside the weapon list, such as a negative one, or a weapon without a template prepares
// nothing.
void GameplayManager::PrepareWeapons(int weaponId) {
    DataGameManager* data = Data();
    if (!data || !data->heroesHolder) return;
    const auto& weapons = data->heroesHolder->ListWeapons;
    if (weaponId < 0 || weaponId >= static_cast<int>(weapons.size())) return;
    const tw::Template* weapon = weapons[static_cast<size_t>(weaponId)].WeaponTemplate();
    if (!weapon) return;
    // One, or one for each hand.
    const auto weaponRow = data->SelectWeaponDataWithId(weaponId);
    // Only a weapon row whose num is 1 gives a single instance; any other num, or no row at all,
    // gives two.
    const int hands = weaponRow && weaponRow->num == 1 ? 1 : 2;
    for (int i = 0; i < hands; ++i)
        reserve_.Prepare(*weapon);
}

// Starts at row 1 because SpawnEnemy has already brought in row 0. A row whose enemy has no
// template is passed over together with its weapon.
void GameplayManager::PrepareLaterEnemies() {
    DataGameManager* data = Data();
    if (!data || !data->heroesHolder) return;
    const auto& rows = Rows();
    for (size_t row = 1; row < rows.size(); ++row) {
        const HeroesHolder::EnemyAsset* asset = data->GetEnemyAssetWithId(rows[row].id_enemy);
        const tw::Template* enemy = asset ? asset->EnemyInGameTemplate() : nullptr;
        if (!enemy) continue;
        tw::GameObject& kept = reserve_.Prepare(*enemy);
        if (auto* holder = kept.GetComponentInChildren<WeaponManager>(true)) holder->PrepareAhead();
        // The weapon the enemy is given when it comes in.
        PrepareWeapons(rows[row].id_weapon);
    }
}

tw::GameObject& GameplayManager::Spawn(const tw::Template& t, tw::Vec2 position, float rotation) {
    return reserve_.Take(t, position, rotation);
}

// The index is not checked here, so callers pass one below spawnPositions.size(). A point whose
// transform is gone yields the origin.
tw::Vec2 GameplayManager::PointOf(size_t spawnIndex) const {
    tw::Transform* t = spawnPositions[spawnIndex].Get();
    return t ? t->position() : tw::Vec2{};
}

// A negative id means the player's own hero, and an id past the hero list falls back to it: with 5
// heroes, id 5 becomes -1. Returns null, leaving Player and the camera untouched, when there is no
// data, spawn point, hero list or template.
tw::GameObject* GameplayManager::SpawnHero(int heroId) {
    DataGameManager* data = Data();
    if (!data || spawnPositions.empty()) return nullptr;
    const int heroCount =
        data->heroesHolder ? static_cast<int>(data->heroesHolder->ListHeroes.size()) : 0;
    if (heroId >= heroCount) {
        tw::Log::Warning("Tried hero " + std::to_string(heroId) +
                         " has no fighter; playing the own hero");
        heroId = -1;
    }
    // Done before the current hero is looked up, and for the fallback as well, since heroId has
    // been set to -1 by then.
    if (heroId < 0) MakeRecordPlayable(*data);
    if (heroCount == 0) return nullptr;
    const HeroesHolder::HeroAsset& asset =
        heroId < 0 ? data->GetCurrentHeroAsset() : data->GetHeroAssetWithID(heroId);
    const tw::Template* hero = asset.HeroInGameTemplate();
    if (!hero) {
        tw::Log::Error("No fighter template at " + asset.HeroInGame);
        return nullptr;
    }
    const size_t index =
        static_cast<size_t>(tw::Random::Shared().Range(0, static_cast<int>(spawnPositions.size())));
    // Instantiated directly, not through reserve_, because the hero is needed at once and is never
    // built ahead.
    tw::GameObject& player = tw::Instantiate(*hero, PointOf(index), 0);
    Player = tw::Ref<tw::GameObject>(player);
    // The view starts centred on the player.
    if (tw::Camera* camera = cam.Get())
        camera->transform().SetPosition(player.transform().position());
    return &player;
}

void GameplayManager::SpawnPlayer() {
    SpawnHero(-1);
}

void GameplayManager::SpawnPlayerToTry() {
    DataGameManager* data = Data();
    SpawnHero(data ? data->RuntimeData().tryHeroID : 0);
}

// Being outside on one axis is enough. With a view 20 wide centred on x = 0, points from x = 15
// outwards and from x = -15 outwards count as off view. Without a camera nothing can be seen, so
// every point qualifies.
bool GameplayManager::IsOffView(tw::Vec2 p) const {
    tw::Camera* camera = cam.Get();
    if (!camera) return true;
    const tw::Rect view = camera->WorldBounds();
    const tw::Vec2 c = camera->transform().position();
    const float hw = view.width * 0.5f, hh = view.height * 0.5f;
    return p.x >= c.x + hw + kOffViewMargin || p.x <= c.x - hw - kOffViewMargin ||
           p.y >= c.y + hh + kOffViewMargin || p.y <= c.y - hh - kOffViewMargin;
}

std::vector<size_t> GameplayManager::OffViewSpawnIndices() const {
    std::vector<size_t> out;
    for (size_t i = 0; i < spawnPositions.size(); ++i)
        if (spawnPositions[i] && IsOffView(PointOf(i))) out.push_back(i);
    return out;
}

std::optional<size_t> GameplayManager::FirstOffViewSpawnIndex() const {
    for (size_t i = 0; i < spawnPositions.size(); ++i)
        if (spawnPositions[i] && IsOffView(PointOf(i))) return i;
    return std::nullopt;
}

tw::GameObject* GameplayManager::SpawnEnemyAt(int enemyId, tw::Vec2 point) {
    DataGameManager* data = Data();
    if (!data) return nullptr;
    const HeroesHolder::EnemyAsset* asset = data->GetEnemyAssetWithId(enemyId);
    const tw::Template* enemy = asset ? asset->EnemyInGameTemplate() : nullptr;
    if (!enemy) {
        tw::Log::Error("No fighter template for enemy " + std::to_string(enemyId));
        return nullptr;
    }
    return &Spawn(*enemy, point, 0);
}

// Expects CurrentEnemyCount to be already lowered for the enemy that fell: with 3 rows and 2 left,
// 3 - 2 picks row 1. A row outside the list spawns nothing.
void GameplayManager::SpawnEnemy() {
    if (spawnPositions.empty()) return;
    const int count = static_cast<int>(spawnPositions.size());
    size_t chosen = static_cast<size_t>(tw::Random::Shared().Range(0, count));
    // The random point stands only when no point is off view; otherwise the first such point in
    // list order wins.
    if (const auto off = FirstOffViewSpawnIndex()) chosen = *off;
    const int row = EnemyCount() - CurrentEnemyCount;
    const auto& rows = Rows();
    if (row < 0 || row >= static_cast<int>(rows.size())) return;
    const EnemySpawnChapter& r = rows[static_cast<size_t>(row)];
    if (tw::GameObject* enemy = SpawnEnemyAt(r.id_enemy, PointOf(chosen))) {
        // Attack and health come from the level's row, so the same enemy can differ in strength
        // between rows.
        if (auto* fighter = enemy->GetComponent<CharacterManager>())
            fighter->LoadDataForEnemy(r.attack, r.hp);
        Enemy_1 = tw::Ref<tw::GameObject>(*enemy);
    }
}

// The try-out enemy has no level row, so LoadDataForEnemy is not called for it.
void GameplayManager::SpawnEnemyToTry() {
    if (spawnPositions.empty()) return;
    const int count = static_cast<int>(spawnPositions.size());
    size_t chosen = static_cast<size_t>(tw::Random::Shared().Range(0, count));
    if (const auto off = FirstOffViewSpawnIndex()) chosen = *off;
    DataGameManager* data = Data();
    if (tw::GameObject* enemy =
            SpawnEnemyAt(data ? data->RuntimeData().tryEnemyID : 0, PointOf(chosen)))
        Enemy_1 = tw::Ref<tw::GameObject>(*enemy);
}

// Rows 0 and 1 go to Enemy_1 and Enemy_2 in that order, which the health bars and knock-outs rely
// on. A row that fails to spawn leaves its slot as it was and does not hold up the other.
void GameplayManager::SpawnTwoEnemy() {
    if (spawnPositions.empty()) return;
    std::vector<size_t> candidates = OffViewSpawnIndices();
    const auto& rows = Rows();
    const int count = static_cast<int>(spawnPositions.size());
    for (size_t which = 0; which < 2 && which < rows.size(); ++which) {
        size_t chosen = static_cast<size_t>(tw::Random::Shared().Range(0, count));
        // A chosen off-view point is removed from the candidates, so the second enemy cannot draw
        // it from them again. Once they run out, the draw over all the points stands.
        if (!candidates.empty()) {
            const int pick = tw::Random::Shared().Range(0, static_cast<int>(candidates.size()));
            chosen = candidates[static_cast<size_t>(pick)];
            candidates.erase(candidates.begin() + pick);
        }
        const EnemySpawnChapter& r = rows[which];
        tw::GameObject* enemy = SpawnEnemyAt(r.id_enemy, PointOf(chosen));
        if (!enemy) continue;
        if (auto* fighter = enemy->GetComponent<CharacterManager>())
            fighter->LoadDataForEnemy(r.attack, r.hp);
        (which == 0 ? Enemy_1 : Enemy_2) = tw::Ref<tw::GameObject>(*enemy);
    }
}

int GameplayManager::EnemyBarOf(const tw::GameObject& character) const {
    // In a one-at-a-time level the answer is 1 without looking at the character; only the
    // two-at-once mode compares fighters.
    if (TurnType == EnemyTurnType::OnePerTurn || Is(Enemy_1, character)) return 1;
    return Is(Enemy_2, character) ? 2 : 0;
}

// Expects one call per fallen fighter: a one-at-a-time match keeps the reference set until the
// wait is over, so another call would match it again. Objects that are none of the match's
// fighters are ignored.
void GameplayManager::CheckEndGame(tw::GameObject& character) {
    if (TurnType == EnemyTurnType::OnePerTurn)
        CheckEndGame1(character);
    else
        CheckEndGame2(character);
}

void GameplayManager::CheckEndGame1(tw::GameObject& character) {
    if (Is(Player, character))
        StartRoutine(KnockOutOneRoutine(Player, false));
    else if (Is(Enemy_1, character))
        StartRoutine(KnockOutOneRoutine(Enemy_1, true));
}

void GameplayManager::CheckEndGame2(tw::GameObject& character) {
    if (Is(Player, character))
        StartRoutine(KnockOutTwoRoutine(Player, false, 0));
    else if (Is(Enemy_1, character))
        StartRoutine(KnockOutTwoRoutine(Enemy_1, true, 1));
    else if (Is(Enemy_2, character))
        StartRoutine(KnockOutTwoRoutine(Enemy_2, true, 2));
}

void GameplayManager::AnnounceKnockOut(const tw::Ref<tw::GameObject>& fallen, bool isWin,
                                       bool final) {
    // A second final knock-out (both sides out at once) shows no second set of letters.
    const bool firstFinal = final && !PreparedEnds;
    if (firstFinal) StartRoutine(HitStopRoutine());
    if (tw::GameObject* f = fallen.Get())
        DelegateManager::OnKnockedOutCallback.Invoke(*f, isWin, firstFinal);
    // Set after the callback, so listeners to the first final knock-out still read false here and
    // must go by the flag passed to them.
    if (final) PreparedEnds = true;
}

namespace {
// Hits from this much damage shake the camera, harder the more they take.
constexpr int kShakeFromDamage = 15;
constexpr float kShakePerDamage = 0.006f;
constexpr float kHitShakeMax = 0.35f;
constexpr float kKnockOutShake = CameraController::kMaxShake;

// Does nothing when the camera is gone or its object has no CameraController.
void Shake(const tw::Ref<tw::Camera>& cam, float strength) {
    if (tw::Camera* c = cam.Get())
        if (auto* follow = c->gameObject().GetComponent<CameraController>())
            follow->Shake(strength);
}
}  // namespace

// The strength grows with damage up to the cap: 15 gives 0.1 + 0.09 = 0.19, 40 gives 0.34, and
// from 42 on it stays at 0.35.
void GameplayManager::ShakeForHit(int damage) {
    if (damage < kShakeFromDamage) return;
    Shake(cam, std::min(kHitShakeMax, 0.1f + kShakePerDamage * static_cast<float>(damage)));
}

tw::Routine GameplayManager::HitStopRoutine() {
    Shake(cam, kKnockOutShake);
    tw::Time::RequestTimeScale(kHitStopScaleKey, 0);
    // The wait must run on real time: at a time scale of 0 a scaled wait would not advance and the
    // game would stay frozen. The scaled knock-out waits stand still meanwhile, so they last
    // longer by this pause.
    co_await tw::WaitForSecondsRealtime{kHitStopSeconds};
    tw::Time::EndTimeScale(kHitStopScaleKey);
}

// Takes the reference by value because the routine outlives the call and empties Enemy_1 or Player
// itself. Whether the knock-out is final is settled before the wait: with 3 rows the enemies fall
// at counts 3, 2 and 1, and only the last is final.
tw::Routine GameplayManager::KnockOutOneRoutine(tw::Ref<tw::GameObject> fallen, bool isWin) {
    AnnounceKnockOut(fallen, isWin, !isWin || CurrentEnemyCount == 1);
    co_await tw::WaitForSeconds{kKnockOutSeconds};
    if (fallen) tw::Destroy(fallen);
    if (isWin) {
        Enemy_1 = {};
        if (CurrentEnemyCount > 1) {
            // Lowered before SpawnEnemy, which works out the next row from it; otherwise the
            // beaten enemy's row would come in again.
            --CurrentEnemyCount;
            DelegateManager::OnNextEnemyCallback.Invoke();
            SpawnEnemy();
            co_return;
        }
        OnEndGame(true);
    } else {
        Player = {};
        OnEndGame(false);
    }
}

// Unlike the one-at-a-time routine, this one empties the enemy's slot before the wait; the
// by-value reference still names the fighter to destroy afterwards.
tw::Routine GameplayManager::KnockOutTwoRoutine(tw::Ref<tw::GameObject> fallen, bool isWin,
                                                int which) {
    AnnounceKnockOut(fallen, isWin, !isWin || CurrentEnemyCount == 1);
    if (isWin) {
        (which == 2 ? Enemy_2 : Enemy_1) = {};
        if (CurrentEnemyCount >= 2) {
            // Lowered before the wait, because the other enemy may fall within it. That second
            // knock-out then finds a count of 1 and is announced as final, while this routine only
            // removes its own fighter.
            --CurrentEnemyCount;
            co_await tw::WaitForSeconds{kKnockOutSeconds};
            if (fallen) tw::Destroy(fallen);
            co_return;
        }
        co_await tw::WaitForSeconds{kKnockOutSeconds};
        if (fallen) tw::Destroy(fallen);
        OnEndGame(true);
    } else {
        co_await tw::WaitForSeconds{kKnockOutSeconds};
        Player = {};
        if (fallen) tw::Destroy(fallen);
        OnEndGame(false);
    }
}

// The result and both end flags are set before OnMatchEndedCallback, so listeners can already read
// Won() and EndGame. The ad is asked for before the popup opens.
void GameplayManager::OnEndGame(bool isWin) {
    if (ended_) return;  // the first end decides
    ended_ = true;
    won_ = isWin;
    if (tw::GridGraph* graph = pathGraph.Get()) graph->gameObject().SetActive(false);
    EndGame = true;
    // The popup comes at normal speed: a fighter still in its hit window stops slowing the game.
    for (tw::Ref<tw::GameObject>* fighter : {&Player, &Enemy_1, &Enemy_2})
        if (tw::GameObject* g = fighter->Get())
            if (auto* c = g->GetComponent<CharacterManager>()) c->EndSlowMotion();
    DelegateManager::OnMatchEndedCallback.Invoke(isWin);
    CheckAds(isWin);
    if (openResult) openResult(isWin, IsTryGame());
}

void GameplayManager::CheckAds(bool isWin) {
    QuillManager* quill = QuillManager::Instance();
    if (!quill) return;
    // Below level 7, which includes the 0 used when there is no data, the ad is the plain popup
    // whatever the result. From 7 on, separate checks for a win and a loss decide whether a reward
    // video takes its place.
    if (CurrentGameLevel() < 7) {
        quill->ShowPopupInGame([] {});
        return;
    }
    AdsManger& ads = AdsManger::Instance();
    const bool video = isWin ? ads.isCheckVideoWin() : ads.isCheckVideoLose();
    if (video)
        quill->ShowRewardInGame([] {
            // Looks the manager up again instead of capturing ads, so the callback holds no
            // reference that could outlast it.
            if (AdsManger* a = AdsManger::InstanceIfExists()) a->RevertCountClickVideo();
        });
    else
        quill->ShowPopupInGame([] {});
}

void GameplayManager::SpawnRandomWeapon() {
    DataGameManager* data = Data();
    if (!data || !data->heroesHolder || weaponSpawnPositions.empty()) return;
    const auto& weapons = data->heroesHolder->ListWeapons;
    if (weapons.empty()) return;
    const auto& asset = weapons[static_cast<size_t>(
        tw::Random::Shared().Range(0, static_cast<int>(weapons.size())))];
    tw::Transform* point =
        weaponSpawnPositions[static_cast<size_t>(tw::Random::Shared().Range(
                                 0, static_cast<int>(weaponSpawnPositions.size())))]
            .Get();
    const tw::Template* weapon = asset.WeaponTemplate();
    if (!weapon || !point) return;
    // The position is copied now, so the weapon appears where its effect was shown even if the
    // point moves or goes during the delay.
    const tw::Vec2 at = point->position();
    tw::Ref<tw::GameObject> effect;
    if (const tw::Template* fx = tw::Resources::Load(spawnEffect)) {
        tw::GameObject& shown = tw::Instantiate(*fx, at, 0);
        effect = tw::Ref<tw::GameObject>(shown);
        // The effect lives 3 seconds and the weapon comes after 2, which leaves its last particles
        // about a second to fade once WeaponSpawnRoutine stops it.
        tw::Destroy(shown, kSpawnEffectLifetime);
    }
    StartRoutine(WeaponSpawnRoutine(weapon, effect, at, kWeaponSpawnDelay));
}

// The template is held as a plain pointer across the wait, so it must stay loaded until the weapon
// is made.
tw::Routine GameplayManager::WeaponSpawnRoutine(const tw::Template* weapon,
                                                tw::Ref<tw::GameObject> effect, tw::Vec2 point,
                                                float delay) {
    co_await tw::WaitForSeconds{delay};
    // Made afresh rather than through Spawn, so it does not use up an instance built ahead for a
    // fighter.
    tw::GameObject& made = tw::Instantiate(*weapon, point, 0);
    if (auto* detail = made.GetComponent<WeaponDetail>())
        detail->SetIsFreeWeapon(true, nullptr, true, "FreeWeapon", false);
    if (tw::GameObject* fx = effect.Get())
        if (auto* particles = fx->GetComponentInChildren<tw::ParticleSystem>()) particles->Stop();
}
