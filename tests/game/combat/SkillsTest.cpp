// The player's skills in the real match, pressed on the HUD's buttons: boosters spent and saved
// at once, the effect of each skill and how long it stays blocked, the video when no booster is
// left, the counts, empty markers and overlays of the buttons.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/NullAudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/local/LocalAnalytics.h"
#include "engine/testing/AudioTestUtil.h"
#include "engine/testing/ServiceControls.h"
#include "engine/testing/UiTestDriver.h"
#include "engine/ui/Image.h"
#include "engine/ui/Presentation.h"
#include "engine/ui/Text.h"
#include "game/combat/CharacterManager.h"
#include "game/combat/FreeWeaponManager.h"
#include "game/combat/SkillManager.h"
#include "game/combat/WeaponDetail.h"
#include "game/data/UserDataSave.h"
#include "game/services/QuillManager.h"
#include "tests/game/MatchTestUtil.h"

namespace {

using namespace matchtest;
using tw::GameObject;

// One row of expectations for a skill, used by the parameterised test below: which button to
// press, and the sound, analytics parameter and blocking time that must follow from that press.
struct SkillCase {
    SkillType skill;
    const char* button;  // the button's name in a layout
    const char* sound;   // the clip the skill plays
    // Name of the parameter inside the shared event_booster_collect event; it is what tells the
    // three skills' events apart.
    const char* parameter;
    // Scaled seconds from the click until isUsing falls back to false.
    float blockSeconds;
};

// The button names also become the suffixes of the generated test names, so they must stay unique
// and free of spaces and punctuation.
const SkillCase kSkills[] = {
    {SkillType::HealthUp, "HealthUp", "boosterBlood", "out_booster_1", 5},
    {SkillType::PowerUp, "PowerUp", "boosterPower", "out_booster_2", 5},
    {SkillType::GetWeapon, "Weapon", "boosterWeapon", "out_booster_3", 30},
};

// For example "LeftControl" and "Weapon" give GameplayUI/PlayerUI/LeftControl/SkillButtons/Weapon.
// Both layouts hold buttons of the same names, so the layout is always part of the path.
std::string ButtonPath(const char* layout, const char* button) {
    return std::string("GameplayUI/PlayerUI/") + layout + "/SkillButtons/" + button;
}

class Skills : public ::testing::Test {
protected:
    // The time scale is set through static calls and not on the app, so it is put back here, which
    // also runs when a failed ASSERT leaves a test early. A leftover scale of 0 could otherwise
    // hold up the tests that follow.
    void TearDown() override { tw::Time::SetTimeScale(1); }

    // A match of level 1 with the given boosters, its enemy taken out of the fight so that
    // nothing hits the player or changes the time scale meanwhile.
    GameplayManager& Open(std::array<int32_t, 3> boosters, const char* layout = "LeftControl") {
        // Boosters and the control side are stored before the match is opened, so that it starts
        // with them. Saving them too gives StoredBooster a known value to compare with later.
        DataGameManager& data = StartGameData(app);
        data.UserData().Boosters = boosters;
        data.SaveUserData();
        // 1 selects the right-handed layout, 0 the left-handed one. The name is wrapped in a
        // std::string because == on two char pointers would compare addresses, not text.
        tw::PlayerPrefs::SetInt("ST_CONTROL", std::string(layout) == "RightControl" ? 1 : 0);
        GameplayManager& match = OpenMatch(app, 1);
        // Booster events are logged on players' devices only.
        QuillManager::Instance()->quillSetting.isTestDevice = false;
        // From here on Press and the button lookups without a layout of their own go to the layout
        // the match was opened with.
        layout_ = layout;
        if (GameObject* enemy = match.Enemy_1.Get()) enemy->SetActive(false);
        app.Step(2);  // the skills' first frame
        return match;
    }

    GameObject& Player(GameplayManager& match) {
        EXPECT_TRUE(match.Player);
        return *match.Player.Get();
    }
    SkillManager& SkillsOf(GameplayManager& match) {
        return *Player(match).GetComponent<SkillManager>();
    }
    CharacterManager& Fighter(GameplayManager& match) {
        return *Player(match).GetComponent<CharacterManager>();
    }
    // Every skill other than HealthUp and PowerUp ends up at getWeapon, so this is meant for the
    // three skills in kSkills and not for Shield.
    static SkillDetail& Detail(SkillManager& s, SkillType skill) {
        return skill == SkillType::HealthUp  ? s.healthUp
               : skill == SkillType::PowerUp ? s.powerUp
                                             : s.getWeapon;
    }

    // True means that the tap reached the button, not that the skill ran: a press on a blocked
    // skill also returns true. Tests therefore check isUsing or the booster count separately.
    bool Press(const char* button) {
        const bool tapped = ui.Tap(ButtonPath(layout_, button));
        EXPECT_TRUE(tapped) << ui.lastError();
        return tapped;
    }
    // Without a layout this looks in the one the match uses; naming the other layout reaches its
    // hidden buttons as well, which is how tests check that those stay at rest.
    GameObject& Button(const char* button, const char* layout = nullptr) {
        GameObject* g = ui.Find(ButtonPath(layout ? layout : layout_, button));
        EXPECT_NE(g, nullptr) << button;
        return *g;
    }
    // Its fill is the share of the blocking time still to run: 0 when the skill is ready, about
    // 0.8 one second into a block of five, and 0 again at the end.
    tw::Image& Overlay(const char* button, const char* layout = nullptr) {
        return *Button(button, layout)
                    .transform()
                    .Find("Overlay")
                    ->gameObject()
                    .GetComponent<tw::Image>();
    }
    tw::Text& Count(const char* button, const char* layout = nullptr) {
        return *Button(button, layout)
                    .transform()
                    .Find("BadgeRim/Badge/Count")
                    ->gameObject()
                    .GetComponent<tw::Text>();
    }
    // The marker is switched on and off as an object, while the count next to it is hidden through
    // its colour's alpha. Tests on an empty button check both.
    bool EmptyMarkerShown(const char* button, const char* layout = nullptr) {
        return Button(button, layout)
            .transform()
            .Find("BadgeRim/Badge/Empty")
            ->gameObject()
            .activeSelf();
    }

    static int32_t Booster(int i) { return DataGameManager::Instance().UserData().Boosters[i]; }
    // Reads the saved record back from the preferences instead of the live data, so it shows
    // whether a change was really written. If the record cannot be parsed it returns -1, which
    // matches no booster count a test expects.
    static int32_t StoredBooster(int i) {
        const UserDataParseResult stored =
            UserDataSave::FromJson(tw::PlayerPrefs::GetString("USER_DATA"));
        EXPECT_TRUE(stored.record) << stored.error;
        return stored.record ? stored.record->Boosters[i] : -1;
    }
    // All skills log under one event name, so the parameter picks out the skill, and only a value
    // of 1 is counted.
    int BoosterEvents(const char* parameter) {
        int n = 0;
        for (const auto& e :
             tw::ServiceControls(app.engine()).analytics().EventsNamed("event_booster_collect"))
            for (const auto& p : e.params)
                if (p.name == parameter && p.value == 1) ++n;
        return n;
    }
    // Matches the start of the clip's name, so a recorded name that carries something after the
    // given text counts too.
    int Played(const char* clip) const {
        int n = 0;
        for (const tw::PlayRecord& r : mixer.played())
            if (r.clip.rfind(clip, 0) == 0) ++n;
        return n;
    }

    // Members are built in the order they are declared, and both the mixer and the driver take the
    // app, so it has to stay first.
    tw::TestApp app;
    tw::NullAudioMixer& mixer = tw::UseNullAudio(app.engine());
    tw::UiTestDriver ui{app};
    EndPopups popups;
    const char* layout_ = "LeftControl";
};

// Counts only entries that still exist and still report themselves free; without a registry the
// result is 0.
int FreeWeapons() {
    int n = 0;
    if (FreeWeaponManager* registry = FreeWeaponManager::Instance())
        for (const auto& w : registry->freeWeapons)
            if (w && w->GetIsFreeWeapon()) ++n;
    return n;
}

// Only root objects of the active scene are looked at, so an effect placed under a parent would
// not be counted.
int WeaponSpawnEffects() {
    int n = 0;
    for (GameObject* root : tw::SceneManager::GetActiveScene().GetRootGameObjects())
        if (root->name() == "WeaponSpawn") ++n;
    return n;
}

// Every skill: one of two boosters spent and saved at once, its sound, its analytics event, the
// count on the button, the overlay running down over the skill's blocking time, and a second
// press during it changing nothing.
class EachSkill : public Skills, public ::testing::WithParamInterface<SkillCase> {};

TEST_P(EachSkill, SpendsOneOfTwoBoostersAndStaysBlockedForItsTime) {
    const SkillCase& c = GetParam();
    const int i = SkillManager::BoosterIndex(c.skill);
    GameplayManager& match = Open({2, 2, 2});
    SkillManager& skills = SkillsOf(match);
    EXPECT_EQ(Count(c.button).text(), "2");
    EXPECT_FLOAT_EQ(Overlay(c.button).fillAmount(), 0);

    ASSERT_TRUE(Press(c.button));
    // Taken right after the tap, as the start from which the whole block is measured further down.
    const double pressedAt = tw::Time::time();  // the frame of the click
    EXPECT_TRUE(Detail(skills, c.skill).isUsing);
    EXPECT_EQ(Booster(i), 1);
    EXPECT_EQ(StoredBooster(i), 1) << "saved at once";
    EXPECT_EQ(Count(c.button).text(), "1");
    EXPECT_EQ(Count(c.button).color().a, 1);
    EXPECT_FALSE(EmptyMarkerShown(c.button));
    EXPECT_EQ(Played(c.sound), 1);
    EXPECT_EQ(BoosterEvents(c.parameter), 1);
    for (int other = 0; other < 3; ++other)
        if (other != i) {
            EXPECT_EQ(Booster(other), 2) << "only its own booster";
        }

    // Half-way the overlay covers half the button.
    app.RunFor(c.blockSeconds / 2);
    // The tolerance is a share of the block: 0.02 allows 0.1 s for a five-second skill and 0.6 s
    // for the thirty-second one.
    EXPECT_NEAR(Overlay(c.button).fillAmount(), 0.5f, 0.02f);
    EXPECT_EQ(Overlay(c.button, "RightControl").fillAmount(), 0) << "the hidden layout rests";
    ASSERT_TRUE(Press(c.button));
    EXPECT_EQ(Booster(i), 1) << "a press while blocked spends nothing";
    EXPECT_EQ(Played(c.sound), 1);
    EXPECT_EQ(BoosterEvents(c.parameter), 1);

    ASSERT_TRUE(app.RunUntil([&] { return !Detail(skills, c.skill).isUsing; }, 4000));
    // The end is noticed only between steps, so the measured time may be off by up to 0.025 s.
    EXPECT_NEAR(tw::Time::time() - pressedAt, c.blockSeconds, 1.5 / 60);
    EXPECT_EQ(Overlay(c.button).fillAmount(), 0) << "the overlay is gone at the end";

    // The second and last booster goes here, which takes both the live and the saved count to 0
    // and turns the badge from a number to the empty marker.
    ASSERT_TRUE(Press(c.button));
    EXPECT_TRUE(Detail(skills, c.skill).isUsing) << "ready again";
    EXPECT_EQ(Booster(i), 0);
    EXPECT_EQ(StoredBooster(i), 0);
    EXPECT_EQ(Count(c.button).color().a, 0) << "an empty count is invisible";
    EXPECT_TRUE(EmptyMarkerShown(c.button));
}

INSTANTIATE_TEST_SUITE_P(Skills, EachSkill, ::testing::ValuesIn(kSkills),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(Skills, HealthUpHealsToFullAndPlaysItsEffectWhileBlocked) {
    GameplayManager& match = Open({2, 0, 0});
    CharacterManager& fighter = Fighter(match);
    SkillManager& skills = SkillsOf(match);
    tw::ParticleSystem& effect = *skills.healthUp.effect.Get();
    EXPECT_FALSE(effect.isPlaying());
    // Multiplying first matters: 27 / 100 on its own is 0 in whole numbers and would do no damage.
    // A maximum of 200 would lose 54.
    fighter.AddDamage(fighter.maxHealth * 27 / 100);
    ASSERT_LT(fighter.health, fighter.maxHealth);
    ASSERT_TRUE(Press("HealthUp"));
    EXPECT_EQ(fighter.health, fighter.maxHealth);
    EXPECT_EQ(GameplayUI::Instance()->parts.playerPercentText->text(), "100%");
    EXPECT_TRUE(effect.isPlaying());
    app.RunFor(5.1);
    EXPECT_FALSE(effect.isPlaying()) << "stopped at the end of the block";

    // At full health it still costs a booster and changes nothing else.
    ASSERT_TRUE(Press("HealthUp"));
    EXPECT_EQ(Booster(0), 0);
    EXPECT_EQ(fighter.health, fighter.maxHealth);
}

TEST_F(Skills, PowerUpRaisesAttackByHalfForFiveSeconds) {
    GameplayManager& match = Open({0, 2, 0});
    CharacterManager& fighter = Fighter(match);
    SkillManager& skills = SkillsOf(match);
    // An odd attack shows both the truncation and a clean return: 15 gains 7 and must come back as
    // exactly 15, whereas dividing 22 by 1.5 and truncating would leave 14.
    fighter.SetAttack(15);
    ASSERT_TRUE(Press("PowerUp"));
    EXPECT_EQ(fighter.Attack(), 22) << "15 + 7 (half of 15, truncated)";
    EXPECT_TRUE(skills.powerUp.effect->isPlaying());
    app.RunFor(2);
    ASSERT_TRUE(Press("PowerUp"));
    EXPECT_EQ(fighter.Attack(), 22) << "a second press changes nothing";
    EXPECT_EQ(Booster(1), 1);
    // This makes 4.9 s since the first press, just inside the block; the next 0.2 s pass its end.
    // Had the press at 2 s restarted the time, the attack would still be 22 then.
    app.RunFor(2.9);
    EXPECT_EQ(fighter.Attack(), 22);
    app.RunFor(0.2);
    EXPECT_EQ(fighter.Attack(), 15);
    EXPECT_FALSE(skills.powerUp.effect->isPlaying());
}

TEST_F(Skills, GetWeaponDropsAWeaponAfterTwoSecondsAndBlocksForThirty) {
    GameplayManager& match = Open({0, 0, 2});
    SkillManager& skills = SkillsOf(match);
    // The match may already have free weapons lying about, so the drop is checked as one more than
    // this count.
    const int before = FreeWeapons();
    ASSERT_TRUE(Press("Weapon"));
    EXPECT_EQ(WeaponSpawnEffects(), 1);
    EXPECT_TRUE(skills.getWeapon.effect->isPlaying());
    app.RunFor(1.9);
    EXPECT_EQ(FreeWeapons(), before);
    app.RunFor(0.2);
    EXPECT_EQ(FreeWeapons(), before + 1);
    // The waits add up to 29.8 s here, just short of the thirty, and the last 0.3 s bring them to
    // 30.1 s.
    app.RunFor(27.7);
    EXPECT_TRUE(skills.getWeapon.isUsing) << "blocked on long after the weapon came";
    EXPECT_EQ(WeaponSpawnEffects(), 0);
    app.RunFor(0.3);
    EXPECT_FALSE(skills.getWeapon.isUsing);
}

// With no booster left a press offers a rewarded video; only a video watched to the end runs
// the skill, and then nothing is spent.
TEST_F(Skills, NoBoosterLeftRunsTheSkillAfterAWatchedVideoForFree) {
    GameplayManager& match = Open({1, 1, 0});
    SkillManager& skills = SkillsOf(match);
    tw::ServiceControls controls(app.engine());
    ASSERT_TRUE(app.RunUntil([] { return QuillManager::Instance()->IsRewardInGameLoaded(); }, 600));
    EXPECT_EQ(Count("Weapon").color().a, 0);
    EXPECT_TRUE(EmptyMarkerShown("Weapon"));
    EXPECT_FALSE(EmptyMarkerShown("HealthUp"));

    // Closed early: no reward, no skill.
    ASSERT_TRUE(Press("Weapon"));
    ASSERT_TRUE(controls.AdShowing());
    EXPECT_FALSE(skills.getWeapon.isUsing);
    controls.CloseAdEarly();
    app.Step(5);
    EXPECT_FALSE(skills.getWeapon.isUsing);
    EXPECT_EQ(WeaponSpawnEffects(), 0);

    // The first video has been used up by showing it, so the next press has to wait until another
    // one is loaded.
    ASSERT_TRUE(app.RunUntil([] { return QuillManager::Instance()->IsRewardInGameLoaded(); }, 600));
    ASSERT_TRUE(Press("Weapon"));
    ASSERT_TRUE(controls.AdShowing());
    controls.WatchRewardedAdToEnd();
    // The reward may take some frames to arrive after the video ends, so the test waits for the
    // skill instead of expecting it at once.
    ASSERT_TRUE(app.RunUntil([&] { return skills.getWeapon.isUsing; }, 60));
    EXPECT_EQ(WeaponSpawnEffects(), 1);
    EXPECT_EQ(Played("boosterWeapon"), 1);
    EXPECT_EQ(BoosterEvents("out_booster_3"), 1);
    EXPECT_EQ(Booster(2), 0) << "the count stays 0";
    EXPECT_EQ(StoredBooster(2), 0);
    EXPECT_EQ(Count("Weapon").color().a, 0);
    EXPECT_TRUE(EmptyMarkerShown("Weapon"));

    // While the skill is blocked, no further video is offered.
    app.Step();
    ASSERT_TRUE(Press("Weapon"));
    EXPECT_FALSE(controls.AdShowing());
}

// The block runs on scaled time: a pause holds it.
TEST_F(Skills, APauseHoldsTheBlockAndItsOverlay) {
    GameplayManager& match = Open({0, 1, 0});
    SkillManager& skills = SkillsOf(match);
    ASSERT_TRUE(Press("PowerUp"));
    app.RunFor(1);
    const float fill = Overlay("PowerUp").fillAmount();
    tw::Time::SetTimeScale(0);
    // RunFor counts unscaled time, so ten seconds go by here, twice the length of the block, while
    // scaled time stands still.
    app.RunFor(10);
    EXPECT_TRUE(skills.powerUp.isUsing);
    EXPECT_EQ(Overlay("PowerUp").fillAmount(), fill);
    tw::Time::SetTimeScale(1);
    // With the second before the pause this makes 5.1 s of scaled time, just past the five-second
    // block.
    app.RunFor(4.1);
    EXPECT_FALSE(skills.powerUp.isUsing);
}

TEST_F(Skills, TheRightHandedLayoutHasItsOwnButtons) {
    GameplayManager& match = Open({1, 3, 1}, "RightControl");
    EXPECT_FALSE(ui.IsTappable(ButtonPath("LeftControl", "PowerUp")));
    EXPECT_EQ(Count("PowerUp").text(), "3");
    ASSERT_TRUE(Press("PowerUp"));
    EXPECT_TRUE(SkillsOf(match).powerUp.isUsing);
    EXPECT_EQ(Count("PowerUp").text(), "2");
    app.RunFor(1);
    EXPECT_GT(Overlay("PowerUp").fillAmount(), 0.5f);
    EXPECT_EQ(Overlay("PowerUp", "LeftControl").fillAmount(), 0);
}

TEST_F(Skills, ShieldDoesNothing) {
    GameplayManager& match = Open({1, 1, 1});
    // Called directly because kSkills has no button for Shield. One booster of each kind is at
    // hand, so a wrongly spent one would show in the counts.
    SkillsOf(match).UsingSkill(SkillType::Shield);
    app.Step();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Booster(i), 1);
    EXPECT_TRUE(
        tw::ServiceControls(app.engine()).analytics().EventsNamed("event_booster_collect").empty());
    EXPECT_FALSE(tw::ServiceControls(app.engine()).AdShowing());
}

}  // namespace

namespace {

// The reward of a video may come after the player is gone; it then runs nothing.
TEST_F(Skills, AVideoRewardAfterThePlayerIsGoneRunsNothing) {
    GameplayManager& match = Open({0, 0, 0});
    tw::ServiceControls controls(app.engine());
    ASSERT_TRUE(app.RunUntil([] { return QuillManager::Instance()->IsRewardInGameLoaded(); }, 600));
    ASSERT_TRUE(Press("HealthUp"));
    ASSERT_TRUE(controls.AdShowing());
    // A reference of its own, which turns false once the object is destroyed; the wait below
    // relies on that.
    const tw::Ref<GameObject> player = match.Player;
    match.CheckEndGame(*player.Get());
    // The match stands still behind the ad, so the knock-out cannot remove the player before the
    // video ends; the player goes as the end of the scene would take it.
    tw::Destroy(*player.Get());
    ASSERT_TRUE(app.RunUntil([&] { return !player; }, 600));
    controls.WatchRewardedAdToEnd();
    app.Step(5);
    EXPECT_TRUE(
        tw::ServiceControls(app.engine()).analytics().EventsNamed("event_booster_collect").empty());
    EXPECT_EQ(Played("boosterBlood"), 0);
}

}  // namespace
