#include <gtest/gtest.h>
#include <algorithm>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/MixMeter.h"
#include "engine/testing/AudioTestUtil.h"
#include "engine/testing/TestApp.h"
#include "game/services/AudioManager.h"
#include "game/sound/GameSounds.h"

using namespace tw;

namespace {

// As heard: a mono clip on both speakers, scaled by the volume it plays at; music over its whole
// loop, an effect in its loudest tenth of a second.
double Loudness(const ClipRef& clip, float volume = 1.f) {
    const std::vector<float>& v = clip->floatSamples();
    return MeanLoudness(v.data(), v.size(), 1, clip->sampleRate()) + 3.0103 +
           20 * std::log10(volume);
}
double EffectLoudness(const ClipRef& clip) {
    const std::vector<float>& v = clip->floatSamples();
    return LoudestWindow(v.data(), v.size(), 1, clip->sampleRate()) + 3.0103;
}

double Mean(const std::vector<float>& v) {
    double sum = 0;
    for (float x : v)
        sum += x;
    return v.empty() ? 0 : sum / v.size();
}

std::vector<ClipRef> Effects(const GameSoundSet& s) {
    std::vector<ClipRef> all = {
        s.clickBtn, s.ToggleOn,      s.ToggleOff,    s.heroSelect,    s.heroUnlock,     s.loseBg,
        s.winBg,    s.removeGemGold, s.addGem,       s.addGold,       s.openRewardSpin, s.spin1,
        s.spin2,    s.boosterBlood,  s.boosterPower, s.boosterWeapon, s.ko_lose,        s.ko_win};
    for (const auto* list : {&s.punchAtk, &s.kickAtk, &s.bodyAtk, &s.weapon})
        all.insert(all.end(), list->begin(), list->end());
    return all;
}

}  // namespace

TEST(GameSoundsTest, MusicLoopsAreCleanSteadyAndAtTheirLoudness) {
    const GameSoundSet& s = GameSounds::Shared();
    std::vector<ClipRef> loops = s.BgMap;
    loops.insert(loops.begin(), s.BgMenu);
    for (const ClipRef& loop : loops) {
        SCOPED_TRACE(loop->name());
        EXPECT_EQ(loop->sampleRate(), 44100);
        const MixReading r = MeasureMix(loop->floatSamples(), 1, loop->sampleRate());
        EXPECT_LT(std::fabs(r.dc[0]), 0.002);
        // The band keeps playing: no moment where every instrument is silent at once.
        EXPECT_EQ(r.dropOuts, 0);
        EXPECT_EQ(r.clippedSamples, 0u);
        // As the music source plays it: about -16 LUFS.
        const double asPlayed =
            r.integratedLufs + 3.0103 + 20 * std::log10(AudioManager::kMusicVolume);
        EXPECT_NEAR(asPlayed, -16.5, 1.0);
        EXPECT_LT(r.peak, 0.96f);
    }
}

TEST(GameSoundsTest, EffectsAreCleanPeakNearMinusSixAndStandOverTheMusic) {
    const GameSoundSet& s = GameSounds::Shared();
    double music = Loudness(s.BgMenu, AudioManager::kMusicVolume);
    for (const ClipRef& loop : s.BgMap)
        music = std::max(music, Loudness(loop, AudioManager::kMusicVolume));
    for (const ClipRef& clip : Effects(s)) {
        SCOPED_TRACE(clip->name());
        EXPECT_EQ(clip->sampleRate(), 44100);
        const std::vector<float>& v = clip->floatSamples();
        EXPECT_LT(std::fabs(Mean(v)), 0.002);
        const double peak = ToDbfs(clip->Peak());
        EXPECT_GE(peak, -6.5);
        EXPECT_LE(peak, -2.9);
        EXPECT_GE(EffectLoudness(clip), music + 3.0);
        // Starts and ends at silence.
        EXPECT_LT(std::fabs(v.front()), 0.02f);
        EXPECT_LT(std::fabs(v.back()), 0.02f);
    }
}

// Effects are made when first read, not when the set is made; made later, in any order, each is
// the clip made at once, sample for sample.
TEST(GameSoundsTest, EffectsMadeWhenFirstReadAreTheEffectsMadeAtOnce) {
    const GameSoundSet later = GameSounds::MakeEffects();
    const std::vector<ClipRef> lazy = Effects(later);
    for (const ClipRef& clip : lazy)
        EXPECT_FALSE(clip->rendered()) << clip->name() << " was made before it was read";
    const std::vector<ClipRef> now = Effects(GameSounds::MakeEffectsNow());
    ASSERT_EQ(lazy.size(), now.size());
    // Backwards: the last of a group (a twin weapon, the third punch) is read first.
    for (size_t k = lazy.size(); k-- > 0;) {
        const ClipRef& l = lazy[k];
        const ClipRef& n = now[k];
        EXPECT_TRUE(n->rendered());
        EXPECT_EQ(l->name(), n->name());
        EXPECT_EQ(l->sampleRate(), n->sampleRate());
        EXPECT_EQ(l->frameCount(), n->frameCount()) << l->name();
        EXPECT_TRUE(l->rendered()) << "its length is known only once it is made";
        EXPECT_TRUE(l->floatSamples() == n->floatSamples()) << l->name();
    }
}

// The audio manager makes the effects itself, a group a frame after the first frame: by the
// time anything plays, none has to be made in the frame that plays it.
TEST(GameSoundsTest, TheAudioManagerMakesEveryEffectSoonAfterTheFirstFrame) {
    TestApp app;
    UseNullAudio(app.engine());
    AudioManager::Instance();
    app.Step(60);
    for (const tw::ClipRef* clip : GameSounds::EffectClips(GameSounds::Shared()))
        EXPECT_TRUE((*clip)->rendered()) << (*clip)->name();
}
