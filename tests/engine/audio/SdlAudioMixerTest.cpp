/*
 * Drives the SDL mixer through SDL's dummy audio driver, so clips are converted, played and
 * stopped without sound hardware. The fixture opens a fresh mixer for each of its tests, which
 * then follow voices by the ids Play returns and converted clips by the cache count. Mixing runs
 * on the device's own thread, so clips are long or looping where a voice must still be sounding,
 * and the test of forgotten clips polls. The final test takes the route of game code instead, from
 * an AudioSource through the installed AudioSystem.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioMixer.h"
#include "engine/audio/Sequence.h"
#include "engine/audio/Synth.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestApp.h"

using namespace tw;

namespace {

ClipRef MakeClip(const char* name, double seconds, int rate = 22050) {
    return Synth::ToClip(Synth::Render(Synth::Tone{.wave = Synth::Wave::Triangle,
                                                   .duration = static_cast<float>(seconds)},
                                       rate),
                         name);
}

class SdlAudioMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps a driver already set in the environment. This has to come before Open,
        // because SDL picks its driver when audio starts.
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // ctest sets it too; direct runs need it
        std::string error;
        mixer = SdlAudioMixer::Open({}, &error);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // mixer without a null check.
        ASSERT_TRUE(mixer) << error;
    }
    std::unique_ptr<SdlAudioMixer> mixer;
};

}  // namespace

TEST_F(SdlAudioMixerTest, OpensWithTheDummyDriverAndPlaysAChunk) {
    EXPECT_GT(mixer->frequency(), 0);
    EXPECT_GE(mixer->outputChannels(), 1);
    ClipRef clip = MakeClip("tone", 2.0);
    const VoiceId v = mixer->Play(clip, {.volume = 0.5f});
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(mixer->IsSounding(v));
    EXPECT_EQ(mixer->cachedClipCount(), 1u);
    mixer->SetVolume(v, 0.2f);
    mixer->Stop(v);
    EXPECT_FALSE(mixer->IsSounding(v));
    mixer->Stop(v);  // twice is harmless
}

TEST_F(SdlAudioMixerTest, PlayingADeferredClipRendersIt) {
    Synth::Song song;
    song.bars = 1;
    song.tracks.push_back({Synth::Instrument{}, "C4 E4 G4 C5"});
    ClipRef clip = Synth::SongClip(song, 22050, 0.7f, "music");
    // Must be checked before Play, which is what triggers the rendering.
    ASSERT_FALSE(clip->rendered());
    const VoiceId v = mixer->Play(clip, {.loop = true});
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(clip->rendered());
    EXPECT_TRUE(mixer->IsSounding(v));
    EXPECT_GT(clip->Rms(), 0.05);
    mixer->Stop(v);
}

TEST_F(SdlAudioMixerTest, PlaysSixteenBitStereoAndEmptyClipsAreRefused) {
    std::vector<int16_t> pcm(2 * 8000);
    // Dividing by 2 turns the interleaved index into a frame number, so both channels get the same
    // square wave: 40 frames a period at 8000 Hz is 200 Hz.
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<int16_t>((i / 2) % 40 < 20 ? 8000 : -8000);
    const VoiceId v = mixer->Play(AudioClip::FromPcm16("stereo", pcm, 8000, 2), {});
    EXPECT_NE(v, 0u);
    EXPECT_TRUE(mixer->IsSounding(v));
    // Id 0 means that no voice was started.
    EXPECT_EQ(mixer->Play(AudioClip::FromFloat("empty", {}, 22050), {}), 0u);
    EXPECT_EQ(mixer->Play(nullptr, {}), 0u);
}

TEST_F(SdlAudioMixerTest, GrowsChannelsForManyOverlappingVoices) {
    ClipRef clip = MakeClip("tone", 2.0, 44100);
    std::vector<VoiceId> voices;
    // Looping keeps the voices from ending and giving up their channels before the count is read.
    for (int i = 0; i < 40; ++i)
        voices.push_back(mixer->Play(clip, {.loop = true}));
    EXPECT_GE(mixer->mixerChannels(), 40);
    for (VoiceId v : voices) {
        ASSERT_NE(v, 0u);
        EXPECT_TRUE(mixer->IsSounding(v));
    }
    EXPECT_EQ(mixer->cachedClipCount(), 1u);  // converted once
}

TEST_F(SdlAudioMixerTest, ForgetsConvertedClipsNobodyHolds) {
    ClipRef clip = MakeClip("tone", 0.5);
    const VoiceId v = mixer->Play(clip, {});
    mixer->Stop(v);
    mixer->Update();
    EXPECT_EQ(mixer->cachedClipCount(), 1u);  // the caller still holds it
    clip.reset();
    // Gone once the stopped voice has faded out on the device's thread (a few milliseconds).
    for (int i = 0; i < 200 && mixer->cachedClipCount() > 0; ++i) {
        // At most 200 rounds of 5 ms, so a clip that is never released fails the check below after
        // about a second instead of hanging.
        SDL_Delay(5);
        mixer->Update();
    }
    EXPECT_EQ(mixer->cachedClipCount(), 0u);
}

TEST_F(SdlAudioMixerTest, ReusedChannelDoesNotReviveAnOldVoice) {
    ClipRef clip = MakeClip("tone", 1.0);
    const VoiceId a = mixer->Play(clip, {});
    // Stopping first frees a channel for the next Play, and the stale id must not come to mean the
    // new voice.
    mixer->Stop(a);
    const VoiceId b = mixer->Play(clip, {});
    EXPECT_NE(a, b);
    EXPECT_FALSE(mixer->IsSounding(a));
    EXPECT_TRUE(mixer->IsSounding(b));
    mixer->Stop(a);  // must not stop b
    EXPECT_TRUE(mixer->IsSounding(b));
}

TEST(SdlAudioInstall, SourcesPlayThroughTheDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TestApp app;
    AudioSystem& audio = InstallAudio(app.engine(), /*headless=*/false);
    ASSERT_STREQ(audio.mixer().backendName(), "sdl_mixer");
    EXPECT_EQ(audio.nullMixer(), nullptr);
    // It replaced the headless one the test app installed: sources play through it.
    ASSERT_NE(AudioSystem::Current(), nullptr);
    EXPECT_EQ(AudioSystem::Current()->nullMixer(), nullptr);
    GameObject& go = GameObject::Create("Speaker");
    AudioSource& source = go.AddComponent<AudioSource>(MakeClip("tone", 0.3));
    // The clip lasts only 0.3 s, so it loops to be still playing after the steps.
    source.SetLoop(true);
    source.Play();
    app.Step(3);
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
}
