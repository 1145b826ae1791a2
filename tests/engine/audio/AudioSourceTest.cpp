/*
 * Drives AudioSource components against a headless mixer that plays nothing aloud but records each
 * start and tracks which voices still sound. The fixture builds an app, that mixer, one source and
 * two synthesized clips. A test then changes the source, moves time on with the app's run and step
 * calls, and compares what the source reports with what the mixer recorded. The last test does
 * without the fixture and watches the source alone.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/testing/AudioTestUtil.h"
#include "engine/testing/TestApp.h"

using namespace tw;

namespace {

ClipRef MakeClip(const char* name, double seconds) {
    return Synth::ToClip(Synth::Render(Synth::Tone{.duration = static_cast<float>(seconds)}, 22050),
                         name);
}

class AudioSourceTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the app has to stay first: the mixer line below
    // already calls app.engine().
    TestApp app;
    NullAudioMixer& mixer = UseNullAudio(app.engine());
    GameObject& go = GameObject::Create("Speaker");
    AudioSource& source = go.AddComponent<AudioSource>();
    ClipRef half = MakeClip("half", 0.5);
    ClipRef shortClip = MakeClip("short", 0.1);
};

}  // namespace

TEST_F(AudioSourceTest, NonLoopingClipStopsPlayingAfterItsLength) {
    app.Step();
    source.SetClip(half);
    source.SetVolume(0.75f);
    // Read right before Play with no step in between, so the recorded start time has to match it
    // exactly.
    const double start = Time::unscaledTime();
    source.Play();
    ASSERT_EQ(mixer.played().size(), 1u);
    const PlayRecord& r = mixer.played()[0];
    EXPECT_EQ(r.clip, "half");
    EXPECT_FALSE(r.loop);
    EXPECT_FLOAT_EQ(r.volume, 0.75f);
    EXPECT_DOUBLE_EQ(r.time, start);
    EXPECT_FALSE(r.oneShot);

    EXPECT_TRUE(source.isPlaying());
    // 0.4 s is still inside the 0.5 s clip; the further 0.15 s makes 0.55 s and passes its end.
    app.RunFor(0.4);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(mixer.SoundingClips(), std::vector<std::string>{"half"});
    app.RunFor(0.15);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(mixer.SoundingClips().empty());
    // After the end the position goes back to 0 rather than staying at the clip's length.
    EXPECT_EQ(source.time(), 0);
}

TEST_F(AudioSourceTest, PlaybackRunsOnRealTimeWhileTheGameIsPaused) {
    source.SetClip(half);
    source.Play();
    Time::SetTimeScale(0);
    app.RunFor(0.6);
    EXPECT_FALSE(source.isPlaying());
    // The scale is set through a static call, so it is put back instead of being left at 0 for
    // whatever runs next.
    Time::SetTimeScale(1);
}

TEST_F(AudioSourceTest, LoopKeepsPlayingUntilStopped) {
    source.SetClip(shortClip);
    source.SetLoop(true);
    source.Play();
    EXPECT_TRUE(mixer.played().back().loop);
    app.RunFor(1.0);  // ten times the clip
    EXPECT_TRUE(source.isPlaying());
    // The position wraps with each pass: a second has gone by, yet it stays below the 0.1 s
    // length.
    EXPECT_LT(source.time(), shortClip->length());
    // Repeating goes on in the same voice; passes do not pile up as new ones.
    EXPECT_EQ(mixer.SoundingClips().size(), 1u);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(mixer.SoundingClips().empty());
}

TEST_F(AudioSourceTest, MuteSilencesWithoutStopping) {
    source.SetClip(half);
    source.SetVolume(0.5f);
    source.SetMute(true);
    source.Play();
    const VoiceId voice = mixer.played().back().voice;
    // The mixer is given the effective volume, 0 while muted, and the source keeps its own 0.5 for
    // the unmute below.
    EXPECT_FLOAT_EQ(mixer.played().back().volume, 0.f);
    EXPECT_TRUE(source.isPlaying());
    app.RunFor(0.2);
    source.SetMute(false);
    EXPECT_FLOAT_EQ(mixer.VolumeOf(voice), 0.5f);
    EXPECT_TRUE(mixer.IsSounding(voice));
    source.SetMute(true);
    EXPECT_FLOAT_EQ(mixer.VolumeOf(voice), 0.f);
    EXPECT_EQ(mixer.played().size(), 1u);  // never restarted
}

TEST_F(AudioSourceTest, PlayRestartsAndChangingTheClipStops) {
    source.SetClip(half);
    source.Play();
    app.RunFor(0.3);
    source.Play();  // from the start again
    // Without the restart the clip would have run 0.6 s and be over, so still playing shows that
    // the second Play went back to the start.
    app.RunFor(0.3);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(mixer.SoundingClips().size(), 1u);

    source.SetClip(shortClip);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(mixer.SoundingClips().empty());
    source.SetClip(shortClip);  // same clip: nothing to stop
    source.Play();
    // Now the same clip is sounding, and setting it again must not cut it off.
    source.SetClip(shortClip);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndLeaveTheMainClipAlone) {
    source.SetVolume(0.8f);
    source.PlayOneShot(half, 0.5f);
    source.PlayOneShot(half);
    // isPlaying speaks for the main clip only, so two sounding one-shots leave it false.
    EXPECT_FALSE(source.isPlaying());
    ASSERT_EQ(mixer.played().size(), 2u);
    EXPECT_TRUE(mixer.played()[0].oneShot);
    // A one-shot's scale multiplies the source volume: 0.8 * 0.5 = 0.4. The second call gives no
    // scale and gets the full 0.8.
    EXPECT_FLOAT_EQ(mixer.played()[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(mixer.played()[1].volume, 0.8f);
    EXPECT_EQ(mixer.SoundingClips().size(), 2u);
    source.SetMute(true);
    EXPECT_FLOAT_EQ(mixer.VolumeOf(mixer.played()[0].voice), 0.f);
    // Stop ends the one-shots too, not just the main clip.
    source.Stop();
    EXPECT_TRUE(mixer.SoundingClips().empty());
}

TEST_F(AudioSourceTest, DeactivatingOrDestroyingSilences) {
    source.SetClip(half);
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(shortClip);
    go.SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(mixer.SoundingClips().empty());

    source.Play();  // an inactive source does not play
    // Still the loop and the one-shot from before; the refused Play left no record.
    EXPECT_EQ(mixer.played().size(), 2u);

    go.SetActive(true);
    source.Play();
    // The source is looping again and would not end by itself, so the silence after the step comes
    // from the destruction.
    Destroy(go);
    app.Step();
    EXPECT_TRUE(mixer.SoundingClips().empty());
}

TEST_F(AudioSourceTest, DisabledSourceDoesNotPlayAndPlayOnAwakeStartsOnEnable) {
    source.SetClip(half);
    source.SetEnabled(false);
    source.Play();
    source.PlayOneShot(half);
    EXPECT_TRUE(mixer.played().empty());

    GameObject& other = GameObject::Create("Other");
    // Inactive before the component is added, so the play-on-awake flag is in place when the
    // source is first enabled, and activation alone starts the clip.
    other.SetActive(false);
    AudioSource& auto_ = other.AddComponent<AudioSource>(shortClip);
    auto_.SetPlayOnAwake(true);
    EXPECT_TRUE(mixer.played().empty());
    other.SetActive(true);
    EXPECT_TRUE(auto_.isPlaying());
    EXPECT_EQ(mixer.PlayCount("short"), 1);
}

TEST(AudioSourceNoBackend, TimingWorksWithoutAnAudioSystem) {
    TestApp app;
    GameObject& go = GameObject::Create("Speaker");
    AudioSource& source = go.AddComponent<AudioSource>(MakeClip("c", 0.2));
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    app.RunFor(0.25);
    EXPECT_FALSE(source.isPlaying());
}
