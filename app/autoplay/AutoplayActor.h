#pragma once
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace tw {
class GameObject;
}
class AutoplayObserver;

// How an autoplay run ended, for the command's exit code.
struct AutoplayOutcome {
    bool finished = false;
    bool stuck = false;
    std::string stuckAt;  // the screen and popup shown when no progress was made
};

// The autoplay pilot's hands: it looks at the screen (ScreenReader) and plays as a person does,
// only through pointer events and keys. A thumb drags the on-screen joystick at the nearest
// enemy or a loose weapon, a second finger taps the boosters; in the menus it taps FIGHT, spins
// the wheels, sometimes watches a video and sometimes says no, claims rewards that are ready,
// unlocks and upgrades heroes it can afford, and on purpose once visits every screen and popup.
// Its own choices come from its own seeded generator, never the game's.
class AutoplayActor : public tw::Behaviour {
public:
    uint64_t seed = 1;
    int matchesWanted = 1;
    tw::Ref<AutoplayObserver> observer;
    std::shared_ptr<AutoplayOutcome> outcome = std::make_shared<AutoplayOutcome>();
    // Game seconds without a change of screen, popup or match before the run counts as stuck.
    double stuckSeconds = 240;
    // The share of taps made twice.
    float doubleTapShare = 0.2f;
    // Watching a replay: the recording holds the input, so the pilot posts none; it still
    // counts the matches and ends the run in the same frame as the recorded one.
    bool handsOff = false;

    void Start() override;
    void Update() override;

    // The visits made on purpose, by name ("settings", "shop", "pause", ...), for reports.
    const std::set<std::string>& visited() const { return visited_; }

private:
    enum class Goal {
        Settings,
        Shop,
        Heroes,
        Daily,
        FreeGems,
        ExitConfirm,
        MissingGold,
        TryOut,
        Pause,
        GoHome,
    };
    static const char* GoalName(Goal g);
    bool Pending(Goal g) const { return !done_.contains(g); }
    void Done(Goal g);
    bool MenuGoalsPending() const;

    // Input: a tap is a press this frame and a release the next; then the pilot waits a beat.
    // A seeded share of taps is made twice in quick succession (press, release, press, release
    // on consecutive frames), as an impatient player does.
    bool Tap(const tw::GameObject* g, double settle = 0.45);
    bool TapNamed(tw::GameObject* under, std::string_view name, double settle = 0.45);
    void PressKey(int key);
    void Wait(double seconds);
    void LiftThumb();

    bool Chance(float p) { return rng_.Value() < p; }
    // One choice per visit of a popup or panel: made the first time it is asked, then kept.
    bool Decide(const std::string& what, float p);

    void CheckProgress();
    void Act();
    bool ActOnAd();
    void ActOnPopup(tw::GameObject& popup);
    void ActOnEndGame(tw::GameObject& popup);
    void ActOnMatch(tw::GameObject& controls);
    void Steer(tw::GameObject& controls);
    void UseBoosters(tw::GameObject& controls);
    void ActOnMenu(tw::GameObject& screen);
    void ActOnMainMenu(tw::GameObject& screen);
    void ActOnHeroScreen(tw::GameObject& screen);
    void ActOnShop(tw::GameObject& screen);

    tw::Random rng_;
    // The double taps' own generator, so they leave the pilot's other choices as they were.
    tw::Random doubleTapRng_;
    std::optional<tw::Vec2> secondTapAt_;
    bool secondTapDue_ = false;
    double now_ = 0;  // unscaled game time: a paused match still lets time pass for the pilot
    double waitUntil_ = 0;
    std::optional<tw::Vec2> pendingUp_;
    std::optional<int> pendingKeyUp_;
    bool thumbDown_ = false;
    tw::Vec2 thumbAt_;
    std::set<Goal> done_;
    std::set<std::string> visited_;
    std::map<std::string, bool> decisions_;
    std::string context_;  // the popup/screen the decisions belong to
    double contextSince_ = 0;
    std::string lastWhere_;
    int lastMatches_ = 0;
    double lastProgress_ = 0;
    double matchSince_ = 0;
    int heroStep_ = 0;
    int goldAtHeroVisit_ = 0;
    int lossesInRow_ = 0;
    double lastBoosterAt_ = -100;
};
