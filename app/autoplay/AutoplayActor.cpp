#include "app/autoplay/AutoplayActor.h"

#include <algorithm>
#include <cstdio>

#include "app/autoplay/AutoplayObserver.h"
#include "app/autoplay/ScreenReader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiLocator.h"

namespace {
using ScreenReader::FindShown;
using ScreenReader::TextOf;
using tw::GameObject;
using tw::Vec2;

constexpr int kTapFinger = 2;
constexpr int kThumb = 1;
constexpr float kThumbReach = 120;          // pixels from the stick's centre
constexpr float kAvoidRadius = 4.5f;        // world units around a switched-on obstacle part
constexpr double kArrivalSettle = 1.0;      // a new screen or popup gets this long to show itself
constexpr double kBoosterGap = 6;           // game seconds between two boosters
constexpr int kSavingsForAHeroLook = 1000;  // gold gained since the last look at the heroes
constexpr int kLossesBeforeHome = 2;        // fights lost in a row before a look at the menu

bool StartsWith(const std::string& s, std::string_view prefix) {
    return s.rfind(prefix, 0) == 0;
}

// The fighters and loose weapons on the field, as the scene shows them.
struct Field {
    GameObject* player = nullptr;
    std::vector<GameObject*> enemies;
    std::vector<GameObject*> looseWeapons;
};

Field LookAtField() {
    Field f;
    tw::ForEachLoadedRoot([&](GameObject& root) {
        if (!root.activeInHierarchy()) return true;
        if (StartsWith(root.name(), "HeroInGame_")) f.player = &root;
        if (StartsWith(root.name(), "Enemy_")) f.enemies.push_back(&root);
        if (root.name() == "FreeWeaponManager")
            for (const auto& w : root.children())
                if (w->activeInHierarchy() && StartsWith(w->name(), "Weapon_"))
                    f.looseWeapons.push_back(w.get());
        return true;
    });
    return f;
}

bool HoldsWeapon(const GameObject& player) {
    std::vector<const GameObject*> stack{&player};
    while (!stack.empty()) {
        const GameObject* g = stack.back();
        stack.pop_back();
        if (g != &player && StartsWith(g->name(), "Weapon_")) return true;
        for (const auto& c : g->children())
            stack.push_back(c.get());
    }
    return false;
}

// Away from the switched-on obstacles' parts near `at`, stronger the closer.
Vec2 Avoidance(Vec2 at) {
    Vec2 push;
    GameObject* hazards = tw::UiLocator::Find("Obstacles");
    if (!hazards || !hazards->activeInHierarchy()) return push;
    std::vector<const GameObject*> stack;
    for (const auto& o : hazards->children())
        if (o->activeInHierarchy()) stack.push_back(o.get());
    while (!stack.empty()) {
        const GameObject* g = stack.back();
        stack.pop_back();
        const Vec2 away = at - g->transform().position();
        const float d = away.Length();
        if (d > 0 && d < kAvoidRadius) push = push + away / d * ((kAvoidRadius - d) / kAvoidRadius);
        for (const auto& c : g->children())
            if (c->activeInHierarchy()) stack.push_back(c.get());
    }
    return push;
}

int Percent(GameObject* controls, const char* bar) {
    return ScreenReader::NumberIn(TextOf(FindShown(FindShown(controls, bar), "Percent")))
        .value_or(100);
}
}  // namespace

const char* AutoplayActor::GoalName(Goal g) {
    switch (g) {
        case Goal::Settings:
            return "settings";
        case Goal::Shop:
            return "shop";
        case Goal::Heroes:
            return "heroes";
        case Goal::Daily:
            return "daily reward";
        case Goal::FreeGems:
            return "play-time reward";
        case Goal::ExitConfirm:
            return "exit confirm";
        case Goal::MissingGold:
            return "missing gold";
        case Goal::TryOut:
            return "hero try-out";
        case Goal::Pause:
            return "pause";
        case Goal::GoHome:
            return "go-home confirm";
    }
    return "?";
}

void AutoplayActor::Done(Goal g) {
    done_.insert(g);
    visited_.insert(GoalName(g));
}

bool AutoplayActor::MenuGoalsPending() const {
    for (Goal g : {Goal::Settings, Goal::Shop, Goal::Heroes, Goal::Daily, Goal::FreeGems,
                   Goal::ExitConfirm, Goal::MissingGold, Goal::TryOut})
        if (Pending(g)) return true;
    return false;
}

void AutoplayActor::Start() {
    rng_.Seed(seed);
    doubleTapRng_.Seed(seed ^ 0x9e3779b97f4a7c15ull);
    lastProgress_ = tw::Time::unscaledTime();
}

bool AutoplayActor::Tap(const GameObject* g, double settle) {
    if (!ScreenReader::Tappable(g)) return false;
    const Vec2 at = tw::UiLocator::ScreenPoint(*g);
    tw::Input::PostPointer({kTapFinger, tw::PointerPhase::Down, at});
    pendingUp_ = at;
    if (doubleTapRng_.Value() < doubleTapShare) secondTapAt_ = at;
    Wait(settle);
    return true;
}

bool AutoplayActor::TapNamed(GameObject* under, std::string_view name, double settle) {
    return Tap(FindShown(under, name), settle);
}

void AutoplayActor::PressKey(int key) {
    tw::Input::PostKey(static_cast<tw::KeyCode>(key), true);
    pendingKeyUp_ = key;
    Wait(0.5);
}

void AutoplayActor::Wait(double seconds) {
    waitUntil_ = std::max(waitUntil_, now_ + seconds);
}

void AutoplayActor::LiftThumb() {
    if (!thumbDown_) return;
    tw::Input::PostPointer({kThumb, tw::PointerPhase::Up, thumbAt_});
    thumbDown_ = false;
}

bool AutoplayActor::Decide(const std::string& what, float p) {
    auto it = decisions_.find(what);
    if (it == decisions_.end()) it = decisions_.emplace(what, Chance(p)).first;
    return it->second;
}

void AutoplayActor::CheckProgress() {
    std::string where = ScreenReader::Where();
    // A long fight is not a stuck one: every hit moves a health bar's percentage.
    if (GameObject* controls = ScreenReader::MatchControls())
        for (const char* bar : {"PlayerBar", "EnemyBar", "Enemy2Bar"})
            if (GameObject* shown = ScreenReader::FindShown(controls, bar))
                where += " " + ScreenReader::TextOf(ScreenReader::FindShown(shown, "Percent"));
    const int matches = observer ? observer->matchesDone() : 0;
    if (where != lastWhere_ || matches != lastMatches_) {
        lastWhere_ = where;
        lastMatches_ = matches;
        lastProgress_ = now_;
    }
    if (now_ - lastProgress_ < stuckSeconds) return;
    outcome->stuck = true;
    outcome->stuckAt = ScreenReader::Where(true);
    tw::Log::Error("Autoplay: stuck for " + std::to_string(static_cast<int>(stuckSeconds)) +
                   " s of game time at " + outcome->stuckAt);
    // What was on screen, for whoever reads the report.
    GameObject* shown = ScreenReader::TopPopup();
    if (!shown) shown = ScreenReader::MatchControls();
    if (!shown) shown = ScreenReader::ShownScreen();
    std::fprintf(stderr, "%s", ScreenReader::ShownTree(shown).c_str());
    tw::Engine::Get().RequestQuit();
}

void AutoplayActor::Update() {
    now_ = tw::Time::unscaledTime();
    if (outcome->finished || outcome->stuck) return;
    if (handsOff) {
        if (observer && observer->matchesDone() >= matchesWanted) {
            outcome->finished = true;
            tw::Engine::Get().RequestQuit();
            return;
        }
        CheckProgress();
        return;
    }
    if (pendingUp_) {
        tw::Input::PostPointer({kTapFinger, tw::PointerPhase::Up, *pendingUp_});
        pendingUp_.reset();
        secondTapDue_ = secondTapAt_.has_value();
    } else if (secondTapDue_ && secondTapAt_) {
        tw::Input::PostPointer({kTapFinger, tw::PointerPhase::Down, *secondTapAt_});
        pendingUp_ = secondTapAt_;
        secondTapAt_.reset();
        secondTapDue_ = false;
    }
    if (pendingKeyUp_) {
        tw::Input::PostKey(static_cast<tw::KeyCode>(*pendingKeyUp_), false);
        pendingKeyUp_.reset();
    }
    if (observer && observer->matchesDone() >= matchesWanted) {
        LiftThumb();
        outcome->finished = true;
        tw::Engine::Get().RequestQuit();
        return;
    }
    CheckProgress();
    if (outcome->stuck) return;
    Act();
}

void AutoplayActor::Act() {
    // What the decisions of a visit belong to: the scene, the screen and the popup on top.
    std::string context = ScreenReader::ActiveScene();
    GameObject* popup = ScreenReader::TopPopup();
    GameObject* screen = ScreenReader::ShownScreen();
    GameObject* controls = ScreenReader::MatchControls();
    if (popup)
        context += "/" + popup->name();
    else if (controls)
        context += "/match";
    else if (screen)
        context += "/" + screen->name();
    if (context != context_) {
        context_ = context;
        contextSince_ = now_;
        decisions_.clear();
        heroStep_ = 0;
        if (controls) matchSince_ = now_;
        Wait(kArrivalSettle);
    }
    // The thumb stays on the stick between frames; everything else waits for its beat.
    if (controls && !popup && !ScreenReader::ShownAd())
        Steer(*controls);
    else
        LiftThumb();
    if (now_ < waitUntil_) return;
    if (ActOnAd()) return;
    if (popup) {
        ActOnPopup(*popup);
    } else if (controls) {
        ActOnMatch(*controls);
    } else if (screen && ScreenReader::ActiveScene() == "MainMenu") {
        ActOnMenu(*screen);
    }
}

bool AutoplayActor::ActOnAd() {
    GameObject* ad = ScreenReader::ShownAd();
    if (!ad) return false;
    const std::string status = TextOf(FindShown(ad, "Status"));
    // A video plays to its reward; a plain ad is closed as soon as it lets itself be.
    // Once: a second tap would land on whatever the closing ad uncovers.
    if (status == "Reward earned" || status.empty()) {
        const float share = doubleTapShare;
        doubleTapShare = 0;
        TapNamed(ad, "Close", 0.6);
        doubleTapShare = share;
    }
    return true;
}

void AutoplayActor::ActOnPopup(GameObject& popup) {
    const std::string& name = popup.name();
    GameObject* panel = FindShown(&popup, "Panel");
    if (!panel) panel = &popup;
    const double shownFor = now_ - contextSince_;
    if (name == "EndGamePopup") {
        ActOnEndGame(popup);
    } else if (name == "DailyRewardPopup" || name == "TimeRewardPopup") {
        // The plain claim shows after a short wait; without it there is nothing to take yet.
        if (TapNamed(panel, "NormalClaimButton")) return;
        if (shownFor > 4.0) TapNamed(panel, "CloseButton");
    } else if (name == "SettingPopup") {
        if (Decide("toggle sound", 0.5f) && !decisions_.contains("toggled")) {
            decisions_["toggled"] = true;
            TapNamed(panel, "SoundToggle");
            return;
        }
        TapNamed(panel, "CloseButton");
    } else if (name == "PausePopup") {
        if (Pending(Goal::GoHome) && !Pending(Goal::Pause)) {
            TapNamed(panel, "HomeButton");
            return;
        }
        if (TapNamed(panel, "ContinueButton")) Done(Goal::Pause);
    } else if (name == "GoHomeConfirmPopup") {
        if (TapNamed(panel, "NoButton")) Done(Goal::GoHome);
    } else if (name == "ExitGameConfirmPopup") {
        if (TapNamed(panel, "NoButton")) Done(Goal::ExitConfirm);
    } else if (name == "MissingGoldPopup") {
        // Sometimes the gems make up the shortfall; mostly the player keeps them.
        const bool transfer = !Pending(Goal::MissingGold) && Decide("transfer gems", 0.3f);
        if (transfer && TapNamed(panel, "TransferButton", 1.0)) return;
        if (TapNamed(panel, "CloseButton")) Done(Goal::MissingGold);
    } else if (name == "UnlockHeroPopup") {
        TapNamed(panel, Decide("unlock after try-out", 0.5f) ? "YesButton" : "NoButton");
    } else if (name == "SpinNewPopup") {
        if (!decisions_.contains("spun") && TapNamed(panel, "SpinButton", 4.0)) {
            decisions_["spun"] = true;
            return;
        }
        TapNamed(panel, "CloseButton");
    } else {
        // A popup this pilot does not know: answer it the cautious way.
        for (const char* b : {"CloseButton", "NoButton", "ContinueButton"})
            if (TapNamed(panel, b)) return;
    }
}

void AutoplayActor::ActOnEndGame(GameObject& popup) {
    GameObject* panel = FindShown(&popup, "Panel");
    if (GameObject* win = FindShown(panel, "Win")) {
        lossesInRow_ = 0;
        if (GameObject* congrats = FindShown(win, "Congratulation")) {
            TapNamed(congrats, "TapArea", 1.0);
            return;
        }
        if (GameObject* reward = FindShown(win, "RewardPanel")) {
            if (Decide("double the reward", 0.3f) && !decisions_.contains("x2 asked") &&
                TapNamed(reward, "X2On")) {
                decisions_["x2 asked"] = true;
                return;
            }
            // Home more often while some screen or popup has not been seen yet.
            const float home = MenuGoalsPending() ? 0.6f : 0.2f;
            const float r = rng_.Value();
            const char* way = r < home          ? "HomeButton"
                              : r < home + 0.1f ? "HeroesButton"
                                                : "NextLevelButton";
            if (!TapNamed(reward, way, 1.0)) TapNamed(reward, "NextLevelButton", 1.0);
            return;
        }
        if (GameObject* special = FindShown(win, "SpecialWheelPanel")) {
            const bool video = Decide("special wheel video", 0.3f);
            // After a spin the wheel keeps its panel: no thanks goes on.
            if (decisions_.contains("special asked")) {
                TapNamed(special, "NoThanksButton", 1.0);
                return;
            }
            if (TapNamed(special, video ? "SpinSpecialButton" : "NoThanksButton",
                         video ? 6.0 : 1.0))
                decisions_["special asked"] = true;
            return;
        }
        if (GameObject* lucky = FindShown(win, "LuckyWheelPanel")) {
            if (!decisions_.contains("lucky spun") && TapNamed(lucky, "SpinLuckyButton", 1.0))
                decisions_["lucky spun"] = true;
        }
        return;
    }
    if (GameObject* lose = FindShown(panel, "Lose")) {
        if (Decide("keep the level", 0.35f) && !decisions_.contains("keep asked") &&
            TapNamed(lose, "KeepLevelButton", 1.0)) {
            decisions_["keep asked"] = true;
            return;
        }
        if (!decisions_.contains("loss counted")) {
            decisions_["loss counted"] = true;
            ++lossesInRow_;
        }
        // Stuck at a fight, a player goes to the menu to spend the gold on the hero.
        const float home = lossesInRow_ >= kLossesBeforeHome ? 1.f
                           : MenuGoalsPending()              ? 0.6f
                                                             : 0.25f;
        const float r = rng_.Value();
        const char* way = r < home          ? "HomeButton"
                          : r < home + 0.1f ? "HeroesButton"
                                            : "ReplayButton";
        if (!TapNamed(lose, way, 1.0)) TapNamed(lose, "ReplayButton", 1.0);
    }
}

void AutoplayActor::ActOnMatch(GameObject& controls) {
    const double fighting = now_ - matchSince_;
    // Once a run: pause and go on, and later pause, ask to go home, and stay.
    const bool pauseNow = Pending(Goal::Pause) || (Pending(Goal::GoHome) && fighting > 6);
    if (pauseNow && fighting > 3 && (observer ? observer->matchesDone() : 0) >= 1) {
        LiftThumb();
        TapNamed(&controls, "PauseButton", 0.8);
        return;
    }
    UseBoosters(controls);
}

void AutoplayActor::Steer(GameObject& controls) {
    GameObject* stick = FindShown(&controls, "Joystick");
    tw::Camera* camera = tw::Camera::main();
    const Field field = LookAtField();
    if (!stick || !camera || !field.player) {
        LiftThumb();
        return;
    }
    const Vec2 at = field.player->transform().position();
    // The nearest enemy, unless a loose weapon lies much nearer and the hands are empty.
    Vec2 chase;
    float best = -1;
    for (GameObject* e : field.enemies) {
        const Vec2 to = e->transform().position() - at;
        if (best < 0 || to.LengthSquared() < best) {
            best = to.LengthSquared();
            chase = to;
        }
    }
    if (!HoldsWeapon(*field.player))
        for (GameObject* w : field.looseWeapons) {
            const Vec2 to = w->transform().position() - at;
            if (best < 0 || to.LengthSquared() * 4 < best) {
                best = to.LengthSquared() * 4;
                chase = to;
            }
        }
    Vec2 world = best < 0 ? Vec2{} : chase.Normalized() + Avoidance(at) * 2.f;
    // Through the camera: where the finger goes on the glass.
    Vec2 dir = camera->WorldToScreenPoint(at + world) - camera->WorldToScreenPoint(at);
    dir = dir.LengthSquared() > 0 ? dir.Normalized() : Vec2{};
    const Vec2 centre = tw::UiLocator::ScreenPoint(*stick);
    if (!thumbDown_) {
        if (now_ < waitUntil_ || pendingUp_ || secondTapAt_) return;
        thumbAt_ = centre;
        tw::Input::PostPointer({kThumb, tw::PointerPhase::Down, thumbAt_});
        thumbDown_ = true;
        return;
    }
    thumbAt_ = centre + dir * kThumbReach;
    tw::Input::PostPointer({kThumb, tw::PointerPhase::Move, thumbAt_});
}

void AutoplayActor::UseBoosters(GameObject& controls) {
    GameObject* skills = FindShown(&controls, "SkillButtons");
    // A booster at a time: each runs a while, and a thumb is busy with the stick.
    if (!skills || now_ - matchSince_ < 2 || now_ - lastBoosterAt_ < kBoosterGap) return;
    for (const char* name : {"HealthUp", "PowerUp", "Weapon"}) {
        GameObject* button = FindShown(skills, name);
        const int count = ScreenReader::NumberIn(TextOf(FindShown(button, "Count"))).value_or(0);
        if (!button || count <= 0) continue;
        const bool want = std::string_view(name) == "HealthUp"
                              ? Percent(&controls, "PlayerBar") < 50
                              : Decide(std::string("use ") + name, 0.6f);
        if (want && Tap(button, 1.0)) {
            lastBoosterAt_ = now_;
            return;
        }
    }
}

void AutoplayActor::ActOnMenu(GameObject& screen) {
    if (screen.name() == "MainMenuScreen")
        ActOnMainMenu(screen);
    else if (screen.name() == "HeroScreen")
        ActOnHeroScreen(screen);
    else if (screen.name() == "ShopScreen")
        ActOnShop(screen);
    else
        TapNamed(&screen, "BackButton");
}

void AutoplayActor::ActOnMainMenu(GameObject& screen) {
    GameObject* safe = FindShown(&screen, "SafeArea");
    auto ready = [&](const char* button) {
        return FindShown(FindShown(FindShown(safe, button), "Look"), "Ready") != nullptr;
    };
    auto open = [&](Goal g, GameObject* under, const char* button) {
        if (!Pending(g) || !TapNamed(under, button, 0.8)) return false;
        Done(g);
        return true;
    };
    // Rewards first, when they are ready.
    if (ready("DailyRewardButton") && TapNamed(safe, "DailyRewardButton", 0.8)) {
        Done(Goal::Daily);
        return;
    }
    if (ready("FreeGemButton") && TapNamed(safe, "FreeGemButton", 0.8)) {
        Done(Goal::FreeGems);
        return;
    }
    // One screen or popup not yet seen, per visit to the menu.
    if (!decisions_.contains("visited")) {
        decisions_["visited"] = true;
        if (open(Goal::Settings, FindShown(safe, "TopBar"), "SettingsButton")) return;
        if (open(Goal::Shop, safe, "ShopButton")) return;
        if (open(Goal::Heroes, safe, "HeroesButton")) return;
        if (open(Goal::Daily, safe, "DailyRewardButton")) return;
        if (open(Goal::FreeGems, safe, "FreeGemButton")) return;
        if (Pending(Goal::ExitConfirm)) {
            PressKey(static_cast<int>(tw::KeyCode::Escape));
            return;
        }
        if (Pending(Goal::TryOut) && TapNamed(safe, "HeroesButton", 0.8)) return;
    }
    // With savings, a look at the heroes to buy: before spending them on an upgrade.
    const auto gold = ScreenReader::ShownBalance("Gold");
    // Savings count from the last spend too: a player who just upgraded still eyes the heroes.
    if (gold && *gold < goldAtHeroVisit_) goldAtHeroVisit_ = *gold;
    GameObject* upgrade = FindShown(safe, "UpgradeButton");
    const auto price = ScreenReader::NumberIn(TextOf(FindShown(upgrade, "Price")));
    const bool afford = upgrade && price && gold && *gold >= *price;
    if (gold &&
        (*gold >= goldAtHeroVisit_ + kSavingsForAHeroLook ||
         (afford && *gold > goldAtHeroVisit_)) &&
        TapNamed(safe, "HeroesButton", 0.8))
        return;
    // Upgrade the hero whenever the gold is there, as a player does before a hard fight (and
    // once, on purpose, when it is not).
    if (upgrade && price && gold && !decisions_.contains("upgrade asked")) {
        decisions_["upgrade asked"] = true;
        if (afford || Pending(Goal::MissingGold)) {
            if (TapNamed(safe, "UpgradeButton", 1.0)) return;
        }
    }
    TapNamed(safe, "FightButton", 1.0);
}

void AutoplayActor::ActOnHeroScreen(GameObject& screen) {
    GameObject* content = FindShown(FindShown(&screen, "HeroList"), "Content");
    GameObject* selected = FindShown(&screen, "Selected");
    const auto gold = ScreenReader::ShownBalance("Gold");
    const auto gems = ScreenReader::ShownBalance("Gem");
    if (gold) goldAtHeroVisit_ = *gold;
    // Step through the heroes: select each locked one, unlock it when it is affordable; the
    // first time, try one out.
    std::vector<GameObject*> locked;
    if (content)
        for (const auto& slot : content->children())
            if (slot->activeInHierarchy() && FindShown(slot.get(), "Lock"))
                locked.push_back(slot.get());
    const int step = heroStep_++;
    if (step < static_cast<int>(locked.size()) * 2) {
        GameObject* slot = locked[static_cast<size_t>(step / 2)];
        if (step % 2 == 0) {
            Tap(slot, 0.6);
            return;
        }
        GameObject* unlock = FindShown(selected, "UnlockButton");
        const auto price = ScreenReader::NumberIn(TextOf(FindShown(unlock, "Price")));
        // Priced in gold or gems: the game refuses the tap when the wallet is short.
        const bool afford =
            (gold && *gold >= price.value_or(0)) || (gems && *gems >= price.value_or(0));
        if (unlock && price && *price > 0 && afford) {
            Tap(unlock, 1.0);
            return;
        }
        if (Pending(Goal::TryOut) && TapNamed(selected, "TryButton", 1.0)) {
            Done(Goal::TryOut);
            return;
        }
        return;
    }
    TapNamed(&screen, "BackButton", 0.8);
}

void AutoplayActor::ActOnShop(GameObject& screen) {
    // A free gem card, when one is there; some boosters for gems, when they are affordable;
    // then back.
    if (!decisions_.contains("free taken")) {
        decisions_["free taken"] = true;
        if (GameObject* gems = FindShown(&screen, "Gems"))
            for (const auto& card : gems->children())
                if (TextOf(FindShown(card.get(), "Price")) == "FREE" && Tap(card.get(), 1.0))
                    return;
    }
    if (!decisions_.contains("boosters bought") && Decide("buy boosters", 0.6f)) {
        decisions_["boosters bought"] = true;
        const auto gems = ScreenReader::ShownBalance("Gem");
        std::vector<GameObject*> affordable;
        if (GameObject* row = FindShown(&screen, "Boosters"))
            for (const auto& card : row->children()) {
                // Cards priced in gems show the price; video cards hide it.
                const auto price = ScreenReader::NumberIn(TextOf(FindShown(card.get(), "Price")));
                if (price && gems && *price > 0 && *price <= *gems)
                    affordable.push_back(card.get());
            }
        if (!affordable.empty()) {
            GameObject* card =
                affordable[static_cast<size_t>(rng_.Range(0, static_cast<int>(affordable.size())))];
            if (Tap(card, 1.0)) return;
        }
    }
    TapNamed(&screen, "BackButton", 0.8);
}
