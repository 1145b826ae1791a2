/*
 * Checks the game's sound service by calling it inside a test engine and reading the list of plays
 * its mixer keeps. The fixture starts the engine, swaps in that mixer and only then asks for the
 * service. Effects go out through pooled player objects below the service's own object, while
 * music has a single source of its own. Time moves only when a test steps the app, which is how
 * delays, pauses and the one-hit-a-frame rule are brought out. The sound and music settings are
 * written straight to PlayerPrefs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <typeindex>

#include "engine/audio/Synth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/AudioTestUtil.h"
#include "engine/testing/TestApp.h"
#include "game/core/ObjectPool.h"
#include "game/services/AudioManager.h"
#include "game/services/SoundItem.h"
#include "game/sound/GameSounds.h"

using namespace tw;

namespace {

// The pool files returned players under their component type, so counting this key gives the
// players waiting for reuse.
const std::type_index kPoolKey = std::type_index(typeid(SoundItem));

class AudioManagerTest : public ::testing::Test {
protected:
    // Runs after the members below are built, so the service already exists when the pool is
    // emptied and the scenes are registered.
    void SetUp() override {
        // The pool lives for the process; players of earlier tests died with their engine.
        ObjectPool::Clear();
        // Empty scenes are enough, because the choice of music goes by the name of the active
        // scene and not by what is in it.
        SceneManager::Register("MainMenu", [](Scene&) {});
        SceneManager::Register("MainGameplay", [](Scene&) {});
        SceneManager::Register("LoadingScene", [](Scene&) {});
    }

    // Passing true takes in switched-off players too, so those resting in the pool are counted and
    // a test can tell reuse from creation.
    std::vector<SoundItem*> Players() const {
        return audio.gameObject().GetComponentsInChildren<SoundItem>(true);
    }
    // A player in use has its object switched on and one back in the pool has it switched off, so
    // activeSelf separates the two.
    int ActivePlayers() const {
        auto players = Players();
        return static_cast<int>(std::count_if(players.begin(), players.end(), [](SoundItem* s) {
            return s->gameObject().activeSelf();
        }));
    }
    // Leaves out music by its "Bg" prefix; searching from position 0 tests the start of the name
    // only, so "winBg" stays in. Play order and repeats are kept.
    std::vector<std::string> EffectNames() const {
        std::vector<std::string> names;
        for (const PlayRecord& r : mixer.played())
            if (r.clip.rfind("Bg", 0) != 0) names.emplace_back(r.clip);
        return names;
    }
    // Match music is picked at random from BgMap, so tests ask for membership and not for one
    // particular clip.
    bool IsMatchClip(const ClipRef& clip) const {
        return std::find(audio.BgMap.begin(), audio.BgMap.end(), clip) != audio.BgMap.end();
    }

    // The order of these three members matters: they are built from top to bottom, the mixer needs
    // the engine of app, and audio comes last so that the mixer is in place before the service is
    // first asked for.
    TestApp app;
    NullAudioMixer& mixer = UseNullAudio(app.engine());
    AudioManager& audio = AudioManager::Instance();
};

}  // namespace

TEST_F(AudioManagerTest, EveryEffectMethodPlaysItsOwnClip) {
    struct Case {
        const char* clip;
        std::function<void(AudioManager&)> play;
    };
    // The text is the start of the expected clip name, not all of it: "punchAtk" accepts
    // punchAtk0, punchAtk1 or punchAtk2, since the hit methods choose a variant at random.
    const std::vector<Case> cases = {
        {"clickBtn", [](AudioManager& a) { a.PlayClickButtonSound(); }},
        {"heroSelect", [](AudioManager& a) { a.PlaySelectHeroSound(); }},
        {"heroUnlock", [](AudioManager& a) { a.PlayUnlockHeroSound(); }},
        {"punchAtk", [](AudioManager& a) { a.PlayPunchSound(); }},
        {"kickAtk", [](AudioManager& a) { a.PlayKickSound(); }},
        {"bodyAtk", [](AudioManager& a) { a.PlayBodySound(); }},
        {"weapon3", [](AudioManager& a) { a.PlayWeaponSound(3); }},
        {"addGold", [](AudioManager& a) { a.PlayAddGoldSound(); }},
        {"addGem", [](AudioManager& a) { a.PlayAddGemSound(); }},
        {"removeGemGold", [](AudioManager& a) { a.PlaySubGoldGem(); }},
        {"ko_win", [](AudioManager& a) { a.PlayKoWinSound(); }},
        {"ko_lose", [](AudioManager& a) { a.PlayKoLoseSound(); }},
        {"spin1", [](AudioManager& a) { a.PlaySpin1Sound(); }},
        {"spin2", [](AudioManager& a) { a.PlaySpin2Sound(); }},
        {"openRewardSpin", [](AudioManager& a) { a.PlaySpinRewardSound(); }},
        {"winBg", [](AudioManager& a) { a.PlayWinPopupSound(); }},
        {"loseBg", [](AudioManager& a) { a.PlayLosePopupSound(); }},
        {"boosterBlood", [](AudioManager& a) { a.PlayBoosterBloodSound(); }},
        {"boosterPower", [](AudioManager& a) { a.PlayBoosterPowerSound(); }},
        {"boosterWeapon", [](AudioManager& a) { a.PlayBoosterWeaponSound(); }},
        {"ToggleOn", [](AudioManager& a) { a.PlayToggleOnSound(); }},
        {"ToggleOff", [](AudioManager& a) { a.PlayToggleOffSound(); }},
        {"clickBtn", [](AudioManager& a) { a.PlayClickButtonSoundNow(); }},
    };
    for (const Case& c : cases) {
        app.Step();  // a frame each: a frame sounds one hit at most
        const size_t before = mixer.played().size();
        c.play(audio);
        // Stops the test on a mismatch, because back() below needs at least one record.
        ASSERT_EQ(mixer.played().size(), before + 1) << c.clip;
        const PlayRecord& r = mixer.played().back();
        EXPECT_EQ(r.clip.rfind(c.clip, 0), 0u) << r.clip << " for " << c.clip;
        EXPECT_FALSE(r.loop) << c.clip;
    }
    // The 23 calls take 23 frames, well under the 3 s a player stays out, so none is free for
    // reuse and each call has made its own.
    EXPECT_EQ(static_cast<int>(Players().size()), static_cast<int>(cases.size()));
}

TEST_F(AudioManagerTest, TheClipSetIsCompleteAudibleAndDistinct) {
    // These 18 single clips and the four lists (3 + 3 + 3 + 10) make 37 clips to compare.
    std::vector<ClipRef> all = {audio.clickBtn,      audio.ToggleOn,       audio.ToggleOff,
                                audio.heroSelect,    audio.heroUnlock,     audio.loseBg,
                                audio.winBg,         audio.removeGemGold,  audio.addGem,
                                audio.addGold,       audio.openRewardSpin, audio.spin1,
                                audio.spin2,         audio.boosterBlood,   audio.boosterPower,
                                audio.boosterWeapon, audio.ko_lose,        audio.ko_win};
    EXPECT_EQ(audio.punchAtk.size(), 3u);
    EXPECT_EQ(audio.kickAtk.size(), 3u);
    EXPECT_EQ(audio.bodyAtk.size(), 3u);
    EXPECT_EQ(audio.weapon.size(), 10u);  // one per weapon of the balance table
    for (auto* list : {&audio.punchAtk, &audio.kickAtk, &audio.bodyAtk, &audio.weapon})
        all.insert(all.end(), list->begin(), list->end());
    std::set<std::string> names;
    // Whole sample vectors serve as keys, so two clips with different names but the same sound
    // fall together and the size check at the end fails.
    std::set<std::vector<float>> waves;
    for (const ClipRef& c : all) {
        // Must come before the other checks, which all follow the reference.
        ASSERT_TRUE(c);
        SCOPED_TRACE(c->name());
        names.insert(c->name());
        waves.insert(c->floatSamples());
        EXPECT_GT(c->Rms(), 0.03);
        EXPECT_LE(c->Peak(), 1.f);
        // A player is recycled after 3 s, so every effect must be over by then.
        EXPECT_GT(c->length(), 0.02);
        EXPECT_LT(c->length(), 3.0);
        EXPECT_LT(std::fabs(c->Sample(c->frameCount() - 1)), 0.05f);  // no click at the end
    }
    EXPECT_EQ(names.size(), all.size());
    EXPECT_EQ(waves.size(), all.size());
    // Short, frequent sounds stay short.
    for (const ClipRef& c : {audio.clickBtn, audio.spin1, audio.spin2})
        EXPECT_LT(c->length(), 0.1) << c->name();
    for (const ClipRef& c : audio.punchAtk)
        EXPECT_LT(c->length(), 0.3) << c->name();
}

// A loop has to last exactly its bars or the beat slips at the seam: 8 bars of 4 beats at 120
// beats a minute would be 8 * 4 * 60 / 120 = 16 s.
TEST_F(AudioManagerTest, MusicLoopsLastTheirBarsAndDiffer) {
    ASSERT_TRUE(audio.BgMenu);
    ASSERT_GE(audio.BgMap.size(), 2u);
    const Synth::Song menu = GameSounds::MenuSong();
    EXPECT_NEAR(audio.BgMenu->length(), menu.bars * menu.beatsPerBar * 60.0 / menu.bpm, 1e-3);
    const auto songs = GameSounds::MatchSongs();
    // Both lists are read with the same index below, so a difference in size has to end the test
    // here.
    ASSERT_EQ(songs.size(), audio.BgMap.size());
    // Holds the menu length and then one length for each match song; two equal lengths would leave
    // the set smaller than 1 + songs.size().
    std::set<double> lengths{audio.BgMenu->length()};
    for (size_t i = 0; i < songs.size(); ++i) {
        const Synth::Song& s = songs[i];
        EXPECT_NEAR(audio.BgMap[i]->length(), s.bars * s.beatsPerBar * 60.0 / s.bpm, 1e-3);
        EXPECT_GT(audio.BgMap[i]->Rms(), 0.08);
        EXPECT_GT(s.bpm, menu.bpm);  // matches are livelier than the menu
        lengths.insert(audio.BgMap[i]->length());
    }
    EXPECT_GT(audio.BgMenu->Rms(), 0.08);
    EXPECT_EQ(lengths.size(), 1 + songs.size());
}

TEST_F(AudioManagerTest, SoundOffPlaysNothingAndCreatesNoPlayer) {
    // The value 2 shows that the setting is compared with 1 and not merely tested for being
    // non-zero.
    for (int off : {0, 2}) {  // any value but 1 is off
        PlayerPrefs::SetInt("ST_SOUND", off);
        audio.PlayClickButtonSound();
        audio.PlayPunchSound();
        audio.PlayWeaponSound(0);
        audio.PlayWinPopupSound();
        EXPECT_TRUE(mixer.played().empty()) << off;
        EXPECT_TRUE(Players().empty()) << off;
    }
    // The setting is still 2 from the last pass of the loop, yet this call plays: the Now variant
    // does not heed it.
    audio.PlayClickButtonSoundNow();
    ASSERT_EQ(mixer.played().size(), 1u);
    EXPECT_EQ(mixer.played()[0].clip, "clickBtn");

    // Read anew on every call: switching back on takes effect at once.
    PlayerPrefs::SetInt("ST_SOUND", 1);
    audio.PlayAddGoldSound();
    EXPECT_EQ(mixer.PlayCount("addGold"), 1);
    PlayerPrefs::DeleteKey("ST_SOUND");  // absent means on
    audio.PlayAddGemSound();
    EXPECT_EQ(mixer.PlayCount("addGem"), 1);
}

// A player stays out for 3 s of game time. The tests below look just before and just after that
// moment, and then at who is taken from the pool next.
TEST_F(AudioManagerTest, OverlappingPlayersReturnToThePoolAfterTheirDelayAndAreReusedInOrder) {
    // One hit a frame, four frames in a row: all four still sound together.
    for (int i = 0; i < 4; ++i) {
        audio.PlayPunchSound();
        app.Step();
    }
    auto first = Players();
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(ActivePlayers(), 4);
    // Holds because the punch clips last longer than the four frames stepped so far.
    EXPECT_EQ(mixer.SoundingClips().size(), 4u);
    EXPECT_EQ(ObjectPool::Count(kPoolKey), 0u);

    // At 60 frames a second the first punch is now 4 / 60 + 2.9 = 2.97 s old, just short of its
    // return. The further 0.2 s takes even the last one, started three frames later, to about 3.12
    // s.
    app.RunFor(2.9);
    EXPECT_EQ(ActivePlayers(), 4);
    app.RunFor(0.2);
    EXPECT_EQ(ActivePlayers(), 0);
    EXPECT_EQ(ObjectPool::Count(kPoolKey), 4u);

    // Kept from the first round so that the second can be matched to it player by player.
    std::vector<Ref<SoundItem>> order;
    for (SoundItem* s : first)
        order.emplace_back(s);
    for (int i = 0; i < 4; ++i) {
        audio.PlayBodySound();
        app.Step();
    }
    auto again = Players();
    ASSERT_EQ(again.size(), 4u);  // none created
    EXPECT_EQ(ActivePlayers(), 4);
    // Returned in start order, so taken again in that order: each body hit went to the player
    // of the punch at the same position.
    const auto& played = mixer.played();
    // Records 0 to 3 are the punches, so the body hits sit at 4 to 7, and hit i must have gone to
    // player i.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(played[4 + i].clip.rfind("bodyAtk", 0), 0u);
        SoundItem* item = order[i].Get();
        ASSERT_TRUE(item);
        EXPECT_EQ(item->soundSource->clip()->name(), played[4 + i].clip);
        EXPECT_TRUE(item->soundSource->isPlaying());
    }
}

TEST_F(AudioManagerTest, ReturningAPlayerCutsAClipLongerThanItsDelay) {
    // The shipped effects are all shorter than 3 s, so a 5 s tone is made here to outlast the
    // player: it still sounds at 2.5 s and is silent at 3.1 s.
    ClipRef longClip =
        Synth::ToClip(Synth::Render(Synth::Tone{.duration = 5.f}, GameSounds::kSampleRate), "long");
    audio.SpawnSoundObj(longClip);
    app.RunFor(2.5);
    EXPECT_EQ(mixer.SoundingClips(), std::vector<std::string>{"long"});
    app.RunFor(0.6);
    EXPECT_TRUE(mixer.SoundingClips().empty());
}

// The return delay counts game time. Five seconds of frames at time scale 0 would be enough for a
// 3 s real-time delay to run out, but the player stays out and needs the full 3 s after the game
// resumes.
TEST_F(AudioManagerTest, APlayerStartedDuringAPauseWaitsForTheGameToResume) {
    Time::SetTimeScale(0);
    audio.PlayKoWinSound();
    app.RunFor(5);
    EXPECT_EQ(ActivePlayers(), 1);
    EXPECT_EQ(ObjectPool::Count(kPoolKey), 0u);
    Time::SetTimeScale(1);
    app.RunFor(3.05);
    EXPECT_EQ(ActivePlayers(), 0);
    EXPECT_EQ(ObjectPool::Count(kPoolKey), 1u);
}

// With ten weapons the valid numbers are 0 to 9, so -1 and 10 are refused before a player is
// taken. The refused calls do not use up the frame's weapon slot either, as number 9 plays without
// a step between.
TEST_F(AudioManagerTest, WeaponSoundOutOfRangePlaysNothing) {
    audio.PlayWeaponSound(-1);
    audio.PlayWeaponSound(static_cast<int>(audio.weapon.size()));
    EXPECT_TRUE(mixer.played().empty());
    EXPECT_TRUE(Players().empty());
    audio.PlayWeaponSound(static_cast<int>(audio.weapon.size()) - 1);
    EXPECT_EQ(mixer.PlayCount("weapon9"), 1);
}

// With three equally likely variants, one given variant is missed in 60 rounds with a chance of
// (2/3)^60, about 3 in 100 billion, so a failure here points to the choice and not to luck.
TEST_F(AudioManagerTest, HitsPickEveryVariantAtRandom) {
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        // Each call gets a frame of its own; in a shared frame the three kinds of hit would
        // compete for one slot and the quieter ones could go unheard.
        for (auto play : {&AudioManager::PlayPunchSound, &AudioManager::PlayKickSound,
                          &AudioManager::PlayBodySound}) {
            (audio.*play)();
            app.Step();
        }
    }
    for (const std::string& n : EffectNames())
        seen.insert(n);
    EXPECT_EQ(seen,
              (std::set<std::string>{"punchAtk0", "punchAtk1", "punchAtk2", "kickAtk0", "kickAtk1",
                                     "kickAtk2", "bodyAtk0", "bodyAtk1", "bodyAtk2"}));
}

TEST_F(AudioManagerTest, MenuAndMatchMusicFollowTheMusicSetting) {
    AudioSource& music = *audio.musicSource;
    audio.TurnOnBgMenu();
    EXPECT_EQ(music.clip(), audio.BgMenu);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(mixer.played().back().loop);
    // Runs past the end of the clip, where a source that does not loop would have stopped.
    app.RunFor(audio.BgMenu->length() + 1);  // loops on
    EXPECT_TRUE(music.isPlaying());

    std::set<std::string> picked;
    // Thirty picks are ample: with two songs the chance of hearing only one is 2 * 0.5^30, about 2
    // in a billion.
    for (int i = 0; i < 30; ++i) {
        audio.TurnOnBgMap();
        EXPECT_TRUE(IsMatchClip(music.clip()));
        EXPECT_TRUE(music.isPlaying());
        EXPECT_DOUBLE_EQ(music.time(), 0);  // from the start
        picked.insert(music.clip()->name());
    }
    EXPECT_EQ(picked.size(), audio.BgMap.size());

    // Both calls are made with music off, and the first meets a playing source: it has to stop it,
    // not just decline to start another.
    PlayerPrefs::SetInt("ST_MUSIC", 0);
    audio.TurnOnBgMap();
    EXPECT_FALSE(music.isPlaying());
    audio.TurnOnBgMenu();
    EXPECT_FALSE(music.isPlaying());
    EXPECT_TRUE(mixer.SoundingClips().empty());
}

// Takes CheckBgMusic through its cases in turn: wrong clip, music off, right clip stopped or
// playing, and a scene without music of its own.
TEST_F(AudioManagerTest, CheckBgMusicFollowsTheSceneAndTheSetting) {
    AudioSource& music = *audio.musicSource;
    app.LoadScene("MainGameplay");
    audio.TurnOnBgMenu();  // the wrong clip for this scene
    audio.CheckBgMusic();
    EXPECT_TRUE(IsMatchClip(music.clip()));
    EXPECT_TRUE(music.isPlaying());

    // Music switched off: a playing source stops, a stopped one stays stopped.
    PlayerPrefs::SetInt("ST_MUSIC", 0);
    audio.CheckBgMusic();
    EXPECT_FALSE(music.isPlaying());
    // Taken while the music is off, this count shows that the repeated check starts nothing, and
    // later that the return to the menu started the music once.
    const size_t plays = mixer.played().size();
    audio.CheckBgMusic();
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(mixer.played().size(), plays);

    // Back on in the menu: the menu clip starts.
    PlayerPrefs::SetInt("ST_MUSIC", 1);
    app.LoadScene("MainMenu");
    audio.CheckBgMusic();
    EXPECT_EQ(music.clip(), audio.BgMenu);
    EXPECT_TRUE(music.isPlaying());
    // Already right and playing: it goes on without a restart.
    app.RunFor(0.5);
    audio.CheckBgMusic();
    EXPECT_EQ(mixer.played().size(), plays + 1);
    // After half a second a restarted clip would be back near 0, so a position beyond 0.4 s proves
    // the music ran on.
    EXPECT_GT(music.time(), 0.4);

    // Any other scene keeps the current clip and makes sure it plays.
    app.LoadScene("LoadingScene");
    // Stopped by hand so that the check has something to start; the menu clip is still set from
    // before.
    music.Stop();
    audio.CheckBgMusic();
    EXPECT_EQ(music.clip(), audio.BgMenu);
    EXPECT_TRUE(music.isPlaying());
}

TEST_F(AudioManagerTest, ManagerAndItsPlayersSurviveSceneLoadsAndDuplicatesAreRemoved) {
    app.LoadScene("MainMenu");
    audio.TurnOnBgMenu();
    audio.PlayUnlockHeroSound();
    app.LoadScene("MainGameplay");
    // Compares addresses: the service must be the same object after the load, not a new one with
    // the same settings.
    EXPECT_EQ(&AudioManager::Instance(), &audio);
    EXPECT_EQ(Players().size(), 1u);
    EXPECT_TRUE(audio.musicSource->isPlaying());

    // A scene that brings its own copy: the copy goes, the first keeps its single music source.
    SceneManager::Register(
        "WithCopy", [](Scene&) { GameObject::Create("AudioCopy").AddComponent<AudioManager>(); });
    app.LoadScene("WithCopy");
    // Gives the copy a frame to be gone before it is looked for.
    app.Step();
    EXPECT_EQ(&AudioManager::Instance(), &audio);
    // One source for music and one for each player; a second music source left behind by the copy
    // would raise the count.
    EXPECT_EQ(audio.gameObject().GetComponentsInChildren<AudioSource>(true).size(),
              1u + Players().size());
    EXPECT_EQ(FindGameObject("AudioCopy"), nullptr);
    EXPECT_TRUE(audio.musicSource->isPlaying());
}

// Both fighters' detectors report one contact, and a tangle of limbs reports many: a frame
// sounds one hit, the loudest asked for, on one player; a weapon's own sound has its own slot.
TEST_F(AudioManagerTest, OneHitAFrameTheLoudestWinsAndAWeaponSoundsBesideIt) {
    // The tones share length and sample rate, so loudness is the only thing that can decide
    // between them.
    auto tone = [](const char* name, float amplitude) {
        return Synth::ToClip(Synth::Render(Synth::Tone{.duration = 0.2f, .amplitude = amplitude},
                                           GameSounds::kSampleRate),
                             name);
    };
    // Lists of a single clip take the chance out of the variant choice.
    audio.punchAtk = {tone("quiet", 0.1f)};
    audio.kickAtk = {tone("loud", 0.8f)};
    audio.bodyAtk = {tone("middle", 0.4f)};
    // No step until all six calls are made, so they share a frame. The quiet punch (0.1) starts,
    // the kick (0.8) takes over its player, and the body hit (0.4) and second punch lose to it.
    // The weapon sound goes to a second player, and its repeat adds none.
    audio.PlayPunchSound();
    audio.PlayKickSound();
    audio.PlayBodySound();
    audio.PlayPunchSound();
    audio.PlayWeaponSound(2);
    audio.PlayWeaponSound(2);
    EXPECT_EQ(ActivePlayers(), 2);
    std::vector<std::string> sounding = mixer.SoundingClips();
    std::sort(sounding.begin(), sounding.end());
    EXPECT_EQ(sounding, (std::vector<std::string>{"loud", "weapon2"}));

    // The next frame is free again.
    app.Step();
    audio.PlayPunchSound();
    // The two players of the frame before are still within their 3 s, so the new punch needs a
    // third.
    EXPECT_EQ(ActivePlayers(), 3);
    // The first punch stays on record although the kick replaced it, and the fourth call added
    // nothing, so this one is the second.
    EXPECT_EQ(mixer.PlayCount("quiet"), 2);
}

// The music fades rather than cuts, and while the game is paused (time scale 0) it rests at its
// place, coming back where it was.
TEST_F(AudioManagerTest, MusicFadesAndRestsWhileTheGameIsPaused) {
    app.LoadScene("MainMenu");
    audio.TurnOnBgMenu();
    ASSERT_TRUE(audio.musicSource);
    EXPECT_EQ(audio.musicSource->fade(), AudioManager::kMusicFade);
    ASSERT_FALSE(mixer.played().empty());
    // Keeps the voice of this one start, so the volume checks below follow the same playback
    // through pause and resume.
    const VoiceId music = mixer.played().back().voice;
    EXPECT_GT(mixer.played().back().volume, 0.f);

    Time::SetTimeScale(0);
    app.Step();
    // Silent but still playing: the pause acts on the volume and does not stop the source, which
    // would lose its place.
    EXPECT_EQ(mixer.VolumeOf(music), 0.f);
    EXPECT_TRUE(audio.musicSource->isPlaying());
    Time::SetTimeScale(1);
    app.Step();
    EXPECT_FLOAT_EQ(mixer.VolumeOf(music), AudioManager::kMusicVolume);
    EXPECT_EQ(mixer.PlayCount("BgMenu"), 1);  // resumed, not started again
}
