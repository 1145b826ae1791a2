#include "engine/audio/NullAudioMixer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Synth.h"

using namespace tw;

namespace {

ClipRef MakeClip(const std::string& name, double seconds) {
    return Synth::ToClip(Synth::Render(Synth::Tone{.duration = static_cast<float>(seconds)}, 22050),
                         name);
}

// The mixer on a clock of the test's own.
class NullAudioMixerTest : public ::testing::Test {
protected:
    double now = 0;
    NullAudioMixer mixer{[this] { return now; }};
};

}  // namespace

// Hours of headless play start many thousands of sounds: the record keeps the latest ones and
// drops the older half whenever it is full, and what it keeps is in order and complete.
TEST_F(NullAudioMixerTest, RecordKeepsTheLatestStartsInOrder) {
    const ClipRef clip = MakeClip("hit", 0.05);
    const size_t plays = NullAudioMixer::kRecordCapacity + 3;
    VoiceId last = 0;
    for (size_t i = 0; i < plays; ++i) {
        last = mixer.Play(clip, VoiceSettings{.volume = 0.5f});
        now += 0.1;  // each one over before the next
        mixer.Update();
    }
    const auto& played = mixer.played();
    ASSERT_EQ(played.size(), NullAudioMixer::kRecordCapacity / 2 + 3);
    EXPECT_EQ(played.back().voice, last);
    for (size_t i = 1; i < played.size(); ++i)
        ASSERT_EQ(played[i].voice, played[i - 1].voice + 1) << i;
    EXPECT_EQ(mixer.PlayCount("hit"), static_cast<int>(played.size()));
    EXPECT_FLOAT_EQ(played.back().volume, 0.5f);
    EXPECT_TRUE(mixer.SoundingClips().empty());
}

// A record names its clip without a copy of the name: it holds the clip, so the name outlives
// every other holder.
TEST_F(NullAudioMixerTest, RecordNamesClipsNobodyElseHolds) {
    {
        const ClipRef passing = MakeClip("a clip with a name longer than a short string", 0.1);
        mixer.Play(passing, VoiceSettings{});
    }
    now += 1;
    mixer.Update();  // its voice is over and forgotten
    ASSERT_EQ(mixer.played().size(), 1u);
    EXPECT_EQ(mixer.played()[0].clip, "a clip with a name longer than a short string");
    EXPECT_EQ(mixer.PlayCount("a clip with a name longer than a short string"), 1);
}

// Voices are kept in start order; ending, stopping and volume changes find the right one among
// the others.
TEST_F(NullAudioMixerTest, VoicesEndStopAndChangeAmongOthers) {
    const VoiceId longOne = mixer.Play(MakeClip("long", 2), VoiceSettings{});
    const VoiceId shortOne = mixer.Play(MakeClip("short", 0.2), VoiceSettings{});
    const VoiceId loop = mixer.Play(MakeClip("loop", 0.2), VoiceSettings{.loop = true});
    EXPECT_EQ(mixer.SoundingClips(), (std::vector<std::string>{"long", "short", "loop"}));
    now = 0.5;
    mixer.Update();
    EXPECT_TRUE(mixer.IsSounding(longOne));
    EXPECT_FALSE(mixer.IsSounding(shortOne));
    EXPECT_TRUE(mixer.IsSounding(loop));
    mixer.SetVolume(loop, 0.25f);
    EXPECT_FLOAT_EQ(mixer.VolumeOf(loop), 0.25f);
    EXPECT_FLOAT_EQ(mixer.VolumeOf(longOne), 1.f);
    EXPECT_FLOAT_EQ(mixer.VolumeOf(shortOne), 0.f);  // forgotten
    mixer.Stop(longOne);
    EXPECT_FALSE(mixer.IsSounding(longOne));
    EXPECT_EQ(mixer.SoundingClips(), (std::vector<std::string>{"loop"}));
    now = 100;
    EXPECT_TRUE(mixer.IsSounding(loop));
}
