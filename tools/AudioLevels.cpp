// Measures what a player hears: renders the game's real mix offscreen (no audio device) through a
// scripted visit of the menu (music, settings toggles, popups, the hero screen) and a whole
// piloted match to its end-of-match popup, and prints for each part the peak, the clipped
// samples, the DC offset, the integrated and loudest momentary loudness (EBU R128), drop-outs
// and the largest sample left standing where the sound stops. Then each effect's peak and
// loudness against the music's.
//
//   audio_levels [--seed S] [--wav DIR]    the scripted run (DIR: a WAV of each part)
//   audio_levels --raw FILE [RATE [CHANNELS]]
//                                          the same figures of a 16-bit little-endian capture,
//                                          e.g. SDL's disk audio driver's (44100 Hz, 2 channels)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixMeter.h"
#include "engine/audio/OfflineAudioMixer.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/StoreSystem.h"
#include "engine/services/local/LocalServices.h"
#include "engine/testing/ServiceControls.h"
#include "engine/testing/TestApp.h"
#include "game/combat/GameplayManager.h"
#include "game/combat/PilotSteering.h"
#include "game/content/GameContent.h"
#include "game/data/AssetPaths.h"
#include "game/progression/GameScenes.h"
#include "game/progression/LoadingBar.h"
#include "game/services/AudioManager.h"
#include "game/sound/GameSounds.h"
#include "game/ui/framework/PopupDefinition.h"
#include "game/ui/framework/PopupManager.h"
#include "game/ui/framework/ScreenDefinition.h"
#include "game/ui/framework/ScreenManager.h"
#include "game/ui/menus/SettingPopup.h"

namespace {

// Drives the game frame by frame and measures the sound it mixes. main sends --raw to MeasureRaw
// and the rest to Session, whose Run builds the engine, goes through Script and then prints the
// effects table. Each Step moves the game and the mixer on by the same frame, and Part takes the
// mixed samples, measures them and prints a line, so a part lasts from one call of Part to the
// next. The engine, mixer and controls pointers are shared by these steps and are set only while
// Script runs.
constexpr int kRate = 44100;
constexpr int kChannels = 2;
// One step of both the engine's manual clock and the mixer, so sixty steps are a second of game
// and of sound, however long they take to compute.
constexpr double kFrame = 1.0 / 60;

using Popup = UI::PopupManager::labels;

void Print(const char* part, const tw::MixReading& r) {
    std::printf(
        "%-8s %6.1f s  peak %6.1f dBFS  clipped %zu  DC %+.4f %+.4f  integrated %6.1f LUFS  "
        "momentary max %6.1f LUFS  drop-outs %d  edge into silence %.4f\n",
        part, r.seconds, tw::ToDbfs(r.peak), r.clippedSamples, r.dc[0], r.dc[1], r.integratedLufs,
        r.maxMomentaryLufs, r.dropOuts, r.edgeIntoSilence);
}

void WriteWav(const std::string& path, const std::vector<float>& samples, int channels) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The size counts what follows this field: 4 bytes of WAVE, 24 of the format chunk and 8 of
    // the data chunk's head make 36, then the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(kRate);
    u32(kRate * channels * 2);
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (float s : samples) {
        // Clamped first, because a sample past full scale would not fit 16 bits: 1.5 would become
        // 49151 where 32767 is the most.
        const auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f));
        out.write(reinterpret_cast<const char*>(&v), 2);
    }
}

int MeasureRaw(const std::string& path, int rate, int channels) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "audio_levels: cannot read %s\n", path.c_str());
        return 1;
    }
    std::vector<float> samples;
    int16_t v = 0;
    // Reads to the end with no header to skip; a lone last byte is dropped, as the 2 byte read
    // then fails. Dividing by 32768 maps the lowest sample, -32768, to exactly -1.
    while (in.read(reinterpret_cast<char*>(&v), 2))
        samples.push_back(v / 32768.f);
    Print("capture", tw::MeasureMix(samples, channels, rate));
    return 0;
}

class Session {
public:
    explicit Session(std::string wavDir) : wavDir_(std::move(wavDir)) {}

    // Returns Script's result as the exit code. The effects table is printed even when the script
    // failed, since it runs after the engine is gone.
    int Run(uint64_t seed) {
        const std::string data = tw::TestApp::MakeTempDir();
        int result = 0;
        {
            // The inner block makes the engine and its store go before remove_all deletes the
            // folder that holds their files.
            tw::Engine engine(std::make_unique<tw::ManualClock>(kFrame));
            engine_ = &engine;
            tw::Random::Shared().Seed(seed);
            engine.AddSystem(std::make_unique<tw::StoreSystem>(data + "/tumbleweld.db"));
            auto mixer = std::make_unique<tw::OfflineAudioMixer>(kRate, kChannels);
            // Kept before the move below hands ownership to the audio system; the pointer is good
            // for as long as the engine keeps that system.
            mixer_ = mixer.get();
            engine.AddSystem(std::make_unique<tw::AudioSystem>(std::move(mixer)));
            tw::InstallLocalServices(
                engine, {.dataDir = data,
                         .storeCataloguePath = (AssetDir() / "store" / "catalogue.json").string()});
            tw::ServiceControls controls(engine);
            controls_ = &controls;
            result = Script();
            controls_ = nullptr;
            mixer_ = nullptr;
            engine_ = nullptr;
        }
        std::filesystem::remove_all(data);
        Effects();
        return result;
    }

private:
    // The order counts: the match is steered first, then the frame runs, and the mixer moves on
    // last, so it has what that frame started.
    void Step() {
        if (steer_) PilotSteering::SteerRunningMatch();
        // The interstitial at the end of a match, closed after a few seconds as a player does.
        if (controls_->AdShowing() && ++adFrames_ > 180) {
            // The count rises only while an ad shows, so this comes on its 181st frame, just over
            // 3 s at 60 frames a second; the reset gives the next ad the same time.
            controls_->CloseAdEarly();
            adFrames_ = 0;
        }
        engine_->Frame();
        mixer_->Advance(kFrame);
    }
    void RunFor(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
            Step();
    }
    // Tests before each step, so a state already reached adds no sound, and once more after the
    // last; 15 s is at most 900 steps. False means the time ran out.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    static std::string Scene() { return tw::SceneManager::GetActiveScene().name(); }

    void Part(const char* name) {
        std::vector<float> out = mixer_->Take();
        Print(name, tw::MeasureMix(out, kChannels, kRate));
        // The file is named after the part, and DIR must exist already, as opening a file makes no
        // folder.
        if (!wavDir_.empty()) WriteWav(wavDir_ + "/" + name + ".wav", out, kChannels);
    }

    UI::PopupDefinition* Open(Popup label) {
        UI::PopupDefinition* p = UI::PopupManager::Instance().SetPopup(label);
        if (p) p->SetIsCompleted(true);
        return p;
    }

    int Script() {
        RegisterGameContent(GameStartSettings{});
        tw::SceneManager::LoadScene(std::string(kStartupSceneName));
        if (!RunUntil([] { return Scene() == kMainMenuSceneName; }, 15)) {
            std::fprintf(stderr, "audio_levels: the menu did not open\n");
            return 1;
        }
        Part("start-up");
        Menu();
        Part("menu");
        // Match is false just when the match scene did not open; a match that runs past its 240 s
        // is still measured, with a message on stderr.
        if (!Match()) return 1;
        Part("match");
        return 0;
    }

    // Twenty seconds of menu: music, the settings popup and its switches, the daily reward, the
    // hero screen.
    void Menu() {
        RunFor(5);
        // The cast gives null both for no popup and for one of another type; the switches are then
        // skipped while the rest of the visit goes on.
        auto* settings = dynamic_cast<UI::SettingPopup*>(Open(Popup::SettingPopup));
        RunFor(1);
        if (settings) {
            // Each switch is clicked twice, so music and sound end as they began and the match
            // part is measured with the same settings.
            settings->OnClickMusicToggle();  // off
            RunFor(1.5);
            settings->OnClickMusicToggle();  // on
            RunFor(1.5);
            settings->OnClickSoundToggle();  // off
            RunFor(0.5);
            settings->OnClickSoundToggle();  // on
            RunFor(0.5);
            settings->OnClickClosePopup();
        }
        RunFor(2);
        if (UI::PopupDefinition* daily = Open(Popup::DailyRewardPopup)) {
            RunFor(2);
            (void)daily;
            UI::PopupManager::Instance().CloseAllPopup();
        }
        RunFor(1);
        UI::ScreenManager& screens = UI::ScreenManager::Instance();
        screens.SetScreen(UI::ScreenManager::labels::HeroScreen, false);
        if (UI::ScreenDefinition* s =
                screens.GetScreenDefinition(UI::ScreenManager::labels::HeroScreen))
            s->SetIsCompleted(true);
        RunFor(2);
        screens.SetScreen(UI::ScreenManager::labels::MainMenuScreen, false);
        if (UI::ScreenDefinition* s =
                screens.GetScreenDefinition(UI::ScreenManager::labels::MainMenuScreen))
            s->SetIsCompleted(true);
        RunFor(2);
    }

    bool Match() {
        LoadingBar::toSceneName = std::string(kMainGameplaySceneName);
        tw::SceneManager::LoadScene(std::string(kLoadingSceneName));
        if (!RunUntil([] { return Scene() == kMainGameplaySceneName; }, 15)) {
            std::fprintf(stderr, "audio_levels: the match did not start\n");
            return false;
        }
        Part("loading");
        steer_ = true;
        const bool ended =
            RunUntil([] { return UI::PopupManager::Instance().IsOpen(Popup::EndGamePopup); }, 240);
        steer_ = false;
        // Steering is off but the sound runs on, so what the end popup plays, and an ad closed
        // after 3 s if one shows, fall in this part.
        RunFor(5);
        if (!ended) std::fprintf(stderr, "audio_levels: the match did not end in 4 minutes\n");
        return true;
    }

    // Each effect alone at full volume against the music as the music source plays it.
    void Effects() {
        using Clock = std::chrono::steady_clock;
        auto ms = [](Clock::time_point a, Clock::time_point b) {
            return std::chrono::duration<double, std::milli>(b - a).count();
        };
        const Clock::time_point t0 = Clock::now();
        GameSounds::MakeEffects();
        const Clock::time_point t1 = Clock::now();
        GameSounds::MasterSong(GameSounds::MenuSong());
        const Clock::time_point t2 = Clock::now();
        std::printf("synthesis at %d Hz: effects %.1f ms, menu loop %.1f ms\n",
                    GameSounds::kSampleRate, ms(t0, t1), ms(t1, t2));
        const GameSoundSet& s = GameSounds::Shared();
        // The volume becomes decibels: 1 adds 0 and 0.5 takes off about 6.02, so it must be above
        // zero. integrated adds the same 3.0103, which therefore cancels out of the last column.
        auto loudness = [](const tw::ClipRef& c, float volume) {
            const std::vector<float>& v = c->floatSamples();
            return tw::LoudestWindow(v.data(), v.size(), 1, c->sampleRate()) + 3.0103 +
                   20 * std::log10(volume);
        };
        auto integrated = [](const tw::ClipRef& c, float volume) {
            // A copy, so the scaling leaves the shared clip alone. The volume goes in before
            // measuring because the loudness gate drops blocks under a fixed level and so has to
            // see them as played.
            std::vector<float> v = c->floatSamples();
            for (float& x : v)
                x *= volume;
            return tw::MeasureMix(v, 1, c->sampleRate()).integratedLufs + 3.0103;
        };
        const double menu = integrated(s.BgMenu, AudioManager::kMusicVolume);
        // Starts far below any usual loudness so that the first loop replaces it; keeping the
        // loudest loop makes the comparison for in-match effects the strictest one.
        double match = -200;
        for (const tw::ClipRef& c : s.BgMap)
            match = std::max(match, integrated(c, AudioManager::kMusicVolume));
        std::printf("music    menu %.1f LUFS, loudest match loop %.1f LUFS (as played)\n", menu,
                    match);
        const tw::MixReading loop = tw::MeasureMix(s.BgMenu->floatSamples(), 1, kRate);
        std::printf("menu loop alone: drop-outs %d, DC %+.5f\n", loop.dropOuts, loop.dc[0]);
        std::printf("%-16s %10s %12s %10s\n", "effect", "peak dBFS", "loudest 0.1 s", "over music");
        std::vector<std::pair<std::string, tw::ClipRef>> all = {
            {"clickBtn", s.clickBtn},
            {"ToggleOn", s.ToggleOn},
            {"ToggleOff", s.ToggleOff},
            {"heroSelect", s.heroSelect},
            {"heroUnlock", s.heroUnlock},
            {"loseBg", s.loseBg},
            {"winBg", s.winBg},
            {"removeGemGold", s.removeGemGold},
            {"addGem", s.addGem},
            {"addGold", s.addGold},
            {"openRewardSpin", s.openRewardSpin},
            {"spin1", s.spin1},
            {"spin2", s.spin2},
            {"boosterBlood", s.boosterBlood},
            {"boosterPower", s.boosterPower},
            {"boosterWeapon", s.boosterWeapon},
            {"ko_lose", s.ko_lose},
            {"ko_win", s.ko_win}};
        for (const auto* list : {&s.punchAtk, &s.bodyAtk, &s.kickAtk, &s.weapon})
            for (const tw::ClipRef& c : *list)
                all.push_back({c->name(), c});
        const std::vector<std::string> inMatch = {"boosterBlood", "boosterPower", "boosterWeapon",
                                                  "ko_lose",      "ko_win",       "punchAtk",
                                                  "bodyAtk",      "kickAtk",      "weapon"};
        for (const auto& [name, clip] : all) {
            bool match_ = false;
            // A name counts as in-match when it starts with one of the words, so ko_win is set
            // against the match loop and winBg against the menu's.
            for (const std::string& m : inMatch)
                match_ = match_ || name.rfind(m, 0) == 0;
            const double l = loudness(clip, 1.f);
            // In the last column a figure above zero is louder than the music: an effect at -14
            // LUFS over music at -20 shows 6.0.
            std::printf("%-16s %10.1f %9.1f LUFS %7.1f dB\n", name.c_str(),
                        tw::ToDbfs(clip->Peak()), l, l - (match_ ? match : menu));
        }
    }

    std::string wavDir_;
    tw::Engine* engine_ = nullptr;
    tw::OfflineAudioMixer* mixer_ = nullptr;
    tw::ServiceControls* controls_ = nullptr;
    // On only from the opening of the match to its end or time limit, so Step leaves the menu
    // without steering.
    bool steer_ = false;
    int adFrames_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // --raw counts only as the first word; RATE and CHANNELS go by position, so channels cannot be
    // given without a rate.
    if (!args.empty() && args[0] == "--raw") {
        if (args.size() < 2) {
            std::fprintf(stderr, "usage: audio_levels --raw FILE [RATE [CHANNELS]]\n");
            return 2;
        }
        const int rate = args.size() > 2 ? std::atoi(args[2].c_str()) : kRate;
        const int channels = args.size() > 3 ? std::atoi(args[3].c_str()) : kChannels;
        return MeasureRaw(args[1], rate, channels);
    }
    uint64_t seed = 7;
    std::string wav;
    // Goes through the words in pairs of option and value: a last word without a value and a pair
    // with another name are passed over, and a repeated option takes its last value.
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--seed")
            seed = std::strtoull(args[i + 1].c_str(), nullptr, 10);
        else if (args[i] == "--wav")
            wav = args[i + 1];
    }
    return Session(wav).Run(seed);
}
