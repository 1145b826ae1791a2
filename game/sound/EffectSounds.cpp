/*
 * Builds the effect clips out of synthesised notes, slides, noise bursts and drums, and puts off
 * that work until a clip's samples are read. Each recipe layers its parts into one buffer, and
 * Finish turns the buffer into a clip. MakeEffects wraps the recipes in Later: one form renders a
 * single clip, the other renders a family once and deals its samples out by index. MakeEffectsNow
 * and RenderNextEffect force the rendering by reading samples through the list from EffectClips,
 * for the whole set or one clip per call.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/Synth.h"
#include "game/sound/GameSounds.h"
#include "game/sound/SoundBlocks.h"

// The effects: the interface's clicks and jingles, the wallet, the wheels, the skills, the hits
// and the knock-outs.
using namespace tw::Synth;
using namespace SoundBlocks;

namespace {

// --- interface sounds -------------------------------------------------------------------------

tw::ClipRef Click() {
    Buffer b = Slide(Wave::Square, 1400, 800, 0.035f, 0.5f, {0.0005f, 0.008f, 0.3f, 0.02f}, 0.25f);
    MixInto(b, Burst(NoiseColor::HighPass, 3000, 0.01f, 0.25f, {0.0005f, 0.003f, 0.2f, 0.005f}, 3),
            0);
    return Finish(b, "clickBtn");
}

tw::ClipRef Toggle(bool on) {
    const float a = on ? 84 : 79, b = on ? 91 : 72;  // C6 -> G6 up, G5 -> C5 down
    // The second note starts at 0.055 s, 5 ms after the 0.05 s given to the first, so the two are
    // heard as separate steps. Their direction is what tells on from off.
    Buffer out = Note(Wave::Square, a, 0.05f, 0.4f, kBlip, 0.25f);
    MixInto(out, Note(Wave::Square, b, 0.08f, 0.4f, kBlip, 0.25f), 0.055);
    return Finish(out, on ? "ToggleOn" : "ToggleOff");
}

tw::ClipRef HeroSelect() {
    Buffer b = Arpeggio(Wave::Triangle, {76, 81}, 0.06f, 0.12f, 0.5f, kPluck);
    // The same two-note figure an octave higher (76 + 12 = 88, 81 + 12 = 93), quiet enough to add
    // only brightness.
    MixInto(b, Arpeggio(Wave::Square, {88, 93}, 0.06f, 0.08f, 0.12f, kBlip, 0.125f), 0);
    Echo(b, 0.09, 0.35f, 2);
    return Finish(b, "heroSelect");
}

tw::ClipRef HeroUnlock() {
    // A quick climb through C major, then the chord rings with a shimmer on top.
    Buffer b = Arpeggio(Wave::Square, {72, 76, 79, 84, 88, 91}, 0.05f, 0.09f, 0.3f, kBlip, 0.25f);
    // Starts empty and grows as notes are mixed in. Keeping the chord in its own buffer lets a
    // single offset place all three notes.
    Buffer chord = Silence(0, R);
    for (float n : {84.f, 88.f, 91.f})
        MixInto(chord,
                Render(Tone{.wave = Wave::Triangle,
                            .frequency = NoteFrequency(n),
                            .duration = 0.8f,
                            .amplitude = 0.3f,
                            .envelope = {0.01f, 0.2f, 0.5f, 0.4f},
                            .vibratoRate = 6,
                            .vibratoDepth = 0.1f},
                       R),
                0);
    // Six climb notes 0.05 s apart fill 6 x 0.05 = 0.3 s, so the chord and the shimmer enter where
    // the next step would fall. A change to the note count or the step has to move both offsets.
    MixInto(b, chord, 0.3);
    MixInto(b, Burst(NoiseColor::HighPass, 7000, 0.6f, 0.08f, {0.05f, 0.2f, 0.4f, 0.3f}, 5), 0.3);
    // Applied last, so the repeats carry the climb, the chord and the shimmer together.
    Echo(b, 0.12, 0.3f, 2);
    return Finish(b, "heroUnlock");
}

// --- wallet sounds ----------------------------------------------------------------------------

tw::ClipRef AddGold() {
    // The classic two-note coin: a short low step, then a ringing high one.
    Buffer b = Note(Wave::Square, 83, 0.07f, 0.4f, kBlip);
    // Enters at 0.07 s, exactly the length of the first note, so the pitch jumps five semitones
    // without a gap.
    MixInto(b, Note(Wave::Square, 88, 0.32f, 0.4f, {0.001f, 0.08f, 0.4f, 0.2f}), 0.07);
    return Finish(b, "addGold");
}

tw::ClipRef AddGem() {
    // Glassy: a triangle arpeggio high up with a sine an octave above, and an echo.
    Buffer b = Arpeggio(Wave::Triangle, {88, 95, 100}, 0.045f, 0.18f, 0.45f, kBell);
    MixInto(b, Arpeggio(Wave::Sine, {100, 107, 112}, 0.045f, 0.15f, 0.15f, kBell), 0.01);
    Echo(b, 0.08, 0.4f, 3);
    return Finish(b, "addGem");
}

tw::ClipRef RemoveGemGold() {
    // Falls five semitones, 79 to 74, where AddGold rises by five: spending and earning are told
    // apart by direction.
    Buffer b = Arpeggio(Wave::Square, {79, 74}, 0.06f, 0.09f, 0.35f, kBlip, 0.125f);
    MixInto(b, Burst(NoiseColor::LowPass, 2500, 0.05f, 0.12f, kPercussive, 7), 0);
    return Finish(b, "removeGemGold");
}

// --- wheels -----------------------------------------------------------------------------------

tw::ClipRef WheelTick(bool special) {
    Buffer b = special
                   ? Note(Wave::Square, 96, 0.04f, 0.35f, {0.0005f, 0.01f, 0.3f, 0.025f}, 0.25f)
                   : Slide(Wave::Sine, 1800, 1450, 0.035f, 0.6f, {0.0005f, 0.008f, 0.3f, 0.02f});
    // The special tick gets a second note seven semitones above its first (96 + 7 = 103); the
    // plain tick stays a single falling sine.
    if (special) MixInto(b, Note(Wave::Triangle, 103, 0.05f, 0.2f, kBell), 0);
    MixInto(b,
            Burst(NoiseColor::HighPass, 4000, 0.006f, 0.2f, {0.0002f, 0.002f, 0.3f, 0.003f},
                  special ? 13u : 11u),
            0);
    return Finish(b, special ? "spin2" : "spin1");
}

tw::ClipRef RewardReveal() {
    Buffer b = Arpeggio(Wave::Square, {79, 83, 86, 91}, 0.06f, 0.1f, 0.3f, kBlip, 0.25f);
    Buffer chord = Silence(0, R);
    for (float n : {79.f, 83.f, 86.f, 91.f})
        MixInto(chord, Note(Wave::Triangle, n, 0.6f, 0.3f, {0.005f, 0.15f, 0.5f, 0.3f}), 0);
    // Four notes at 0.06 s each make 0.24 s, so the held chord and its noise take over as the run
    // ends. Both offsets depend on that product.
    MixInto(b, chord, 0.24);
    MixInto(b, Burst(NoiseColor::HighPass, 6000, 0.4f, 0.07f, {0.02f, 0.1f, 0.4f, 0.25f}, 17),
            0.24);
    Echo(b, 0.1, 0.3f, 2);
    return Finish(b, "openRewardSpin");
}

// --- skills -----------------------------------------------------------------------------------

tw::ClipRef BoosterBlood() {
    // Healing: soft overlapping rising notes over a gentle upward sweep.
    Buffer b = Silence(0, R);
    // Counts the notes to space their starts: 0, 0.08 and so on up to 4 x 0.08 = 0.32 s. Each
    // lasts 0.3 s, so neighbours overlap, and the last ends at 0.62 s, close to the end of the 0.6
    // s sweep.
    int i = 0;
    for (float n : {72.f, 76.f, 79.f, 84.f, 88.f})
        MixInto(b,
                Render(Tone{.wave = Wave::Triangle,
                            .frequency = NoteFrequency(n),
                            .duration = 0.3f,
                            .amplitude = 0.35f,
                            .envelope = {0.02f, 0.1f, 0.5f, 0.15f},
                            .vibratoRate = 7,
                            .vibratoDepth = 0.15f},
                       R),
                0.08 * i++);
    MixInto(b, Slide(Wave::Sine, 400, 1200, 0.6f, 0.2f, {0.1f, 0.1f, 0.8f, 0.2f}), 0);
    return Finish(b, "boosterBlood");
}

tw::ClipRef BoosterPower() {
    Buffer b = Slide(Wave::Saw, 110, 440, 0.45f, 0.4f, {0.01f, 0.05f, 0.9f, 0.08f});
    // Both sweeps climb two octaves in the same time, so this one stays an octave above the saw
    // all the way up.
    MixInto(b, Slide(Wave::Square, 220, 880, 0.45f, 0.2f, {0.01f, 0.05f, 0.9f, 0.08f}, 0.25f), 0);
    // Filters the sweeps only. The hit is mixed in afterwards and keeps its high frequencies.
    LowPass(b, 3500);
    Buffer hit = Silence(0, R);
    for (float n : {69.f, 76.f, 81.f})
        MixInto(hit, Note(Wave::Square, n, 0.25f, 0.25f, kPluck, 0.5f), 0);
    // Lands 0.03 s before the 0.45 s sweeps end, so no silence opens between the rise and the hit.
    MixInto(b, hit, 0.42);
    return Finish(b, "boosterPower");
}

// The ring shared by the weapon booster and the bladed weapons. The top partial lies at 5.81 times
// the pitch, so 2100 Hz reaches about 12200 Hz; a pitch must keep that below half the sample rate
// R or the partial folds back as a false tone.
Buffer BladeRing(float seconds, float pitch, uint32_t seed) {
    // Inharmonic partials make metal rather than a musical note.
    Buffer b = Silence(0, R);
    const float partials[] = {1.f, 2.43f, 3.97f, 5.81f};
    const float amps[] = {0.5f, 0.3f, 0.2f, 0.12f};
    // Higher partials die sooner, as in struck metal: the lengths are 1, 0.85, 0.7 and 0.55 of
    // `seconds`, so a 0.5 s ring has its top partial end at 0.275 s.
    for (int i = 0; i < 4; ++i)
        MixInto(b,
                Render(Tone{.wave = Wave::Sine,
                            .frequency = pitch * partials[i],
                            .duration = seconds * (1.f - 0.15f * i),
                            .amplitude = amps[i],
                            .envelope = {0.001f, seconds * 0.3f, 0.2f, seconds * 0.5f}},
                       R),
                0);
    MixInto(b,
            Burst(NoiseColor::HighPass, 3000, 0.015f, 0.4f, {0.0005f, 0.005f, 0.3f, 0.008f}, seed),
            0);
    return b;
}

tw::ClipRef BoosterWeapon() {
    // The final 7000 is where the noise cutoff ends up, starting from 1500, so the swing brightens
    // before the blade rings at 0.2 s.
    Buffer b = Burst(NoiseColor::HighPass, 1500, 0.3f, 0.35f, {0.05f, 0.1f, 0.6f, 0.12f}, 19, 7000);
    MixInto(b, BladeRing(0.5f, 1250, 21), 0.2);
    return Finish(b, "boosterWeapon");
}

// --- hits -------------------------------------------------------------------------------------

Buffer Thump(float fromHz, float toHz, float seconds, float noiseCutoff, uint32_t seed) {
    // A falling sine gives the weight, and low-passed noise half as long gives the contact. Decay
    // and release are fractions of `seconds`, so the hit keeps its shape at different lengths.
    Buffer b = Slide(Wave::Sine, fromHz, toHz, seconds, 1.f,
                     {0.001f, seconds * 0.4f, 0.3f, seconds * 0.5f});
    MixInto(b,
            Burst(NoiseColor::LowPass, noiseCutoff, seconds * 0.5f, 0.7f,
                  {0.0005f, seconds * 0.15f, 0.3f, seconds * 0.25f}, seed),
            0);
    return b;
}

std::vector<tw::ClipRef> Punches() {
    std::vector<tw::ClipRef> out;
    // One pitch per variant: kHitVariants must not exceed the three entries. Variant 2, for
    // example, falls from 240 to 65 Hz with a noise cutoff of 2400 and seed 42. The changing seed
    // gives each variant its own noise.
    const float pitch[] = {210, 180, 240};
    for (int i = 0; i < GameSounds::kHitVariants; ++i)
        out.push_back(Finish(Thump(pitch[i], 65, 0.12f, 1800 + 300 * i, 40 + i),
                             "punchAtk" + std::to_string(i)));
    return out;
}

std::vector<tw::ClipRef> Kicks() {
    std::vector<tw::ClipRef> out;
    // Lower and longer than the punches, 0.2 s against 0.12 s and ending at 45 Hz instead of 65,
    // so a kick sounds heavier. The table is bound to kHitVariants in the same way.
    const float pitch[] = {150, 135, 165};
    for (int i = 0; i < GameSounds::kHitVariants; ++i)
        out.push_back(Finish(Thump(pitch[i], 45, 0.2f, 1100 + 200 * i, 50 + i),
                             "kickAtk" + std::to_string(i)));
    return out;
}

std::vector<tw::ClipRef> BodyHits() {
    std::vector<tw::ClipRef> out;
    const float pitch[] = {260, 230, 290};
    for (int i = 0; i < GameSounds::kHitVariants; ++i) {
        // A slap: a bright crack on a short body.
        Buffer b = Burst(NoiseColor::HighPass, 1500 + 400 * i, 0.05f, 0.45f,
                         {0.0003f, 0.01f, 0.3f, 0.03f}, 60 + i);
        MixInto(b, Slide(Wave::Sine, pitch[i], 90, 0.11f, 1.1f, kPercussive), 0);
        out.push_back(Finish(b, "bodyAtk" + std::to_string(i)));
    }
    return out;
}

Buffer Swoosh(float seconds, float from, float to, uint32_t seed) {
    // Attack, decay and release take 0.35, 0.2 and 0.4 of the length, leaving 0.05 for the
    // sustain, so the noise swells and fades within the swing. A 0.16 s swing peaks at 0.056 s.
    // The cutoff moves from `from` to `to` meanwhile.
    return Burst(NoiseColor::LowPass, from, seconds, 0.6f,
                 {seconds * 0.35f, seconds * 0.2f, 0.6f, seconds * 0.4f}, seed, to);
}

Buffer Chop(uint32_t seed) {
    Buffer b = Burst(NoiseColor::HighPass, 1200, 0.05f, 0.35f, {0.0005f, 0.01f, 0.3f, 0.03f}, seed);
    MixInto(b, Slide(Wave::Triangle, 320, 110, 0.11f, 1.f, kPercussive), 0);
    return b;
}

Buffer Twice(const Buffer& hit, double gap) {
    // Works on a copy, so the second strike, at 0.8 of the level, is mixed from the untouched
    // original and not from the buffer being changed.
    Buffer b = hit;
    MixInto(b, hit, gap, 0.8f);
    return b;
}

std::vector<tw::ClipRef> WeaponSounds() {
    // The position in this list is the index into GameSoundSet::weapon, so the order must stay.
    // The list also has to hold at least kWeaponSounds entries: Later gives an empty clip for an
    // index beyond it.
    std::vector<Buffer> w;
    Buffer knife = Swoosh(0.16f, 900, 6000, 70);
    // The impacts below start before their swing's noise has ended, here 0.1 s into 0.16 s, so
    // swing and contact run together as one movement.
    MixInto(knife, BladeRing(0.2f, 2100, 71), 0.1);
    w.push_back(knife);  // knife
    Buffer bat = Swoosh(0.18f, 500, 2500, 72);
    MixInto(bat, Thump(420, 160, 0.1f, 2500, 73), 0.14);
    w.push_back(bat);                 // bat: a wooden knock
    // Made from the finished knife buffer, so a change to the knife is heard here too. The other
    // twins follow their single weapons likewise.
    w.push_back(Twice(knife, 0.08));  // twin daggers
    Buffer sword = Swoosh(0.22f, 700, 5000, 74);
    MixInto(sword, BladeRing(0.35f, 1500, 75), 0.14);
    w.push_back(sword);  // sword
    Buffer axe = Swoosh(0.22f, 400, 2500, 76);
    MixInto(axe, Chop(77), 0.16);
    w.push_back(axe);                // axe
    w.push_back(Twice(sword, 0.1));  // twin swords
    Buffer spear = Swoosh(0.14f, 1200, 7000, 78);
    MixInto(spear, Chop(79), 0.1);
    w.push_back(spear);  // spear: a quick thrust
    Buffer hammer = Swoosh(0.28f, 300, 1500, 80);
    MixInto(hammer, Thump(110, 35, 0.3f, 700, 81), 0.22);
    // The ring joins the thump at the same moment but at 0.4 of its level, leaving the low blow in
    // front.
    MixInto(hammer, BladeRing(0.25f, 700, 82), 0.22, 0.4f);
    w.push_back(hammer);            // hammer
    w.push_back(Twice(axe, 0.12));  // twin axes: the second chop after the first
    Buffer great = Swoosh(0.32f, 350, 4000, 83);
    MixInto(great, BladeRing(0.5f, 1050, 84), 0.24);
    MixInto(great, Thump(160, 50, 0.18f, 1200, 85), 0.24, 0.6f);
    w.push_back(great);  // great sword
    std::vector<tw::ClipRef> out;
    for (size_t i = 0; i < w.size(); ++i)
        out.push_back(Finish(w[i], "weapon" + std::to_string(i)));
    return out;
}

// --- knock-outs and end of match --------------------------------------------------------------

tw::ClipRef KoWin() {
    Buffer b = Thump(130, 40, 0.25f, 900, 90);
    // Done before the notes are mixed in, so only the thump is lowered.
    Gain(b, 0.8f);
    MixInto(b, Note(Wave::Square, 79, 0.1f, 0.35f, kBlip, 0.25f), 0.15);
    // Starts 0.01 s after the short note ends (0.15 + 0.1 = 0.25 s). The triangle below it enters
    // together with it, an octave lower at 72.
    MixInto(b, Note(Wave::Square, 84, 0.4f, 0.35f, {0.002f, 0.08f, 0.6f, 0.2f}, 0.25f), 0.26);
    MixInto(b, Note(Wave::Triangle, 72, 0.4f, 0.3f, {0.002f, 0.08f, 0.6f, 0.2f}), 0.26);
    return Finish(b, "ko_win");
}

tw::ClipRef KoLose() {
    Buffer b = Thump(120, 35, 0.3f, 700, 91);
    Gain(b, 0.8f);
    Buffer fall = Render(Tone{.wave = Wave::Saw,
                              .frequency = 440,
                              .endFrequency = 110,
                              .duration = 0.65f,
                              .amplitude = 0.35f,
                              .envelope = {0.01f, 0.1f, 0.7f, 0.2f},
                              .vibratoRate = 9,
                              .vibratoDepth = 0.3f},
                         R);
    // Takes the harsh edge off the saw alone; filtering after the mix would dull the thump too.
    LowPass(fall, 2000);
    MixInto(b, fall, 0.12);
    return Finish(b, "ko_lose");
}

tw::ClipRef WinJingle() {
    // A short fanfare: pickup triplet into a held high note over the tonic chord.
    Buffer lead = Silence(0, R);
    // The three tables are read with one index and must keep equal lengths matching the loop's 7.
    // At i = 3, note 79 starts at 0.3 s and lasts 0.18 s, leaving a short breath before the next
    // at 0.5 s. Index 6 is the held note, which alone gets a long release and vibrato.
    const float notes[] = {67, 72, 76, 79, 76, 79, 84};
    const float at[] = {0, 0.1f, 0.2f, 0.3f, 0.5f, 0.6f, 0.75f};
    const float len[] = {0.09f, 0.09f, 0.09f, 0.18f, 0.09f, 0.14f, 0.8f};
    for (int i = 0; i < 7; ++i)
        MixInto(lead,
                Render(Tone{.wave = Wave::Square,
                            .frequency = NoteFrequency(notes[i]),
                            .duration = len[i],
                            .amplitude = 0.3f,
                            .duty = 0.25f,
                            .envelope = {0.003f, 0.05f, 0.7f, i == 6 ? 0.4f : 0.03f},
                            .vibratoRate = i == 6 ? 6.f : 0.f,
                            .vibratoDepth = 0.12f},
                       R),
                at[i]);
    // The chord and bass are placed at 0.75 s inside this buffer, under the held note, which is
    // why the whole buffer then goes into the lead at 0.
    Buffer harmony = Silence(0, R);
    for (float n : {60.f, 64.f, 67.f})
        MixInto(harmony, Note(Wave::Triangle, n, 0.85f, 0.25f, {0.005f, 0.2f, 0.6f, 0.4f}), 0.75);
    MixInto(harmony, Note(Wave::Triangle, 48, 0.85f, 0.35f, {0.005f, 0.2f, 0.6f, 0.4f}), 0.75);
    MixInto(lead, harmony, 0);
    MixInto(lead, RenderDrum(Drum::Kick, R, 0.6f), 0);
    // The drums mark the first note and the arrival of the held one, so this offset and the hat's
    // must follow the last entry of `at`.
    MixInto(lead, RenderDrum(Drum::Kick, R, 0.6f), 0.75);
    MixInto(lead, RenderDrum(Drum::OpenHat, R, 0.4f), 0.75);
    Echo(lead, 0.15, 0.25f, 2);
    return Finish(lead, "winBg");
}

tw::ClipRef LoseJingle() {
    // The sad trombone, politely: three falling steps and a wobbling last note.
    Buffer b = Silence(0, R);
    // Four notes a semitone apart start every 0.32 s and last 0.3 s, leaving 0.02 s between them.
    // The last starts at 0.96 s and is held for 0.9 s, so the tune ends at 1.86 s.
    const float notes[] = {67, 66, 65, 64};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        MixInto(b,
                Render(Tone{.wave = Wave::Saw,
                            .frequency = NoteFrequency(notes[i]),
                            .duration = last ? 0.9f : 0.3f,
                            .amplitude = 0.3f,
                            .envelope = {0.03f, 0.05f, 0.8f, last ? 0.35f : 0.06f},
                            .vibratoRate = last ? 5.f : 0.f,
                            .vibratoDepth = 0.35f},
                       R),
                0.32 * i);
    }
    // Rounds off the saw before the bass note is added, so the bass passes unfiltered.
    LowPass(b, 1400);
    MixInto(b, Note(Wave::Triangle, 48, 1.6f, 0.3f, {0.02f, 0.3f, 0.5f, 0.5f}), 0);
    return Finish(b, "loseBg");
}

// Effects are made the first time they are read (played, measured, or warmed up by the audio
// manager after the first frame), not at start-up. The clips of one group share their parts (the
// twin weapons reuse the single ones), so the first of them read makes the whole group; each
// clip then takes its own samples out of it.
struct LaterGroup {
    // Lets one reader run `make` while others of the same group wait for it. Should `make` throw,
    // the flag stays unset and the next reader tries again.
    std::once_flag once;
    std::function<std::vector<tw::ClipRef>()> make;
    std::vector<tw::ClipRef> made;
    // Guards `made` once it is filled: copying an entry's samples and clearing the entry must
    // happen as one step.
    std::mutex taking;
};

std::vector<tw::ClipRef> Later(const std::string& prefix, int count,
                               std::function<std::vector<tw::ClipRef>()> make) {
    // Each deferred clip's function holds a share of the group, so it outlives this call and goes
    // when the last of those functions is released.
    auto group = std::make_shared<LaterGroup>();
    group->make = std::move(make);
    std::vector<tw::ClipRef> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(tw::AudioClip::Deferred(prefix + std::to_string(i), R, 1, [group, i] {
            std::call_once(group->once, [&] {
                group->made = group->make();
                // The recipe has no further use after its single run; dropping it frees whatever
                // it captured.
                group->make = nullptr;
            });
            const std::lock_guard<std::mutex> lock(group->taking);
            if (static_cast<size_t>(i) >= group->made.size() || !group->made[i])
                return std::vector<float>{};
            // Copied out before the entry is cleared, since that may destroy the clip owning them.
            // A second call for the same index would get an empty result, so the deferred clip has
            // to keep what the first call returned.
            std::vector<float> samples = group->made[i]->floatSamples();
            group->made[i] = nullptr;  // taken: the group keeps no second copy
            return samples;
        }));
    }
    return out;
}

// For a clip that shares nothing. The inner lambda returns the samples by value, so they survive
// the temporary clip that `make` produces.
tw::ClipRef Later(const std::string& name, std::function<tw::ClipRef()> make) {
    return tw::AudioClip::Deferred(name, R, 1,
                                   [make = std::move(make)] { return make()->floatSamples(); });
}

}  // namespace

namespace GameSounds {

// Renders nothing itself: it only pairs names with recipes. A new effect also needs an entry in
// EffectClips, or neither MakeEffectsNow nor RenderNextEffect will reach it.
GameSoundSet MakeEffects() {
    GameSoundSet s;
    s.clickBtn = Later("clickBtn", Click);
    s.ToggleOn = Later("ToggleOn", [] { return Toggle(true); });
    s.ToggleOff = Later("ToggleOff", [] { return Toggle(false); });
    s.heroSelect = Later("heroSelect", HeroSelect);
    s.heroUnlock = Later("heroUnlock", HeroUnlock);
    s.loseBg = Later("loseBg", LoseJingle);
    s.winBg = Later("winBg", WinJingle);
    s.removeGemGold = Later("removeGemGold", RemoveGemGold);
    s.addGem = Later("addGem", AddGem);
    s.addGold = Later("addGold", AddGold);
    s.openRewardSpin = Later("openRewardSpin", RewardReveal);
    s.spin1 = Later("spin1", [] { return WheelTick(false); });
    s.spin2 = Later("spin2", [] { return WheelTick(true); });
    s.boosterBlood = Later("boosterBlood", BoosterBlood);
    s.boosterPower = Later("boosterPower", BoosterPower);
    s.boosterWeapon = Later("boosterWeapon", BoosterWeapon);
    s.ko_lose = Later("ko_lose", KoLose);
    s.ko_win = Later("ko_win", KoWin);
    // Group clips are named by prefix and index, punchAtk0, punchAtk1 and so on. The count is
    // fixed here, before the recipe runs, so both must use the same constant.
    s.punchAtk = Later("punchAtk", GameSounds::kHitVariants, Punches);
    s.bodyAtk = Later("bodyAtk", GameSounds::kHitVariants, BodyHits);
    s.kickAtk = Later("kickAtk", GameSounds::kHitVariants, Kicks);
    s.weapon = Later("weapon", GameSounds::kWeaponSounds, WeaponSounds);
    return s;
}

GameSoundSet MakeEffectsNow() {
    GameSoundSet s = MakeEffects();
    // Reading the samples is what triggers rendering; the result is not needed. The pointers refer
    // into `s` and are used up before it is returned.
    for (const tw::ClipRef* clip : EffectClips(s))
        (*clip)->floatSamples();
    return s;
}

// Meant to be called again and again, as it stops after the first clip not yet rendered and
// returns false once none is left. The calls are uneven in cost: the first clip of a group renders
// the whole group, and the rest only take their samples.
bool RenderNextEffect(const GameSoundSet& set) {
    for (const tw::ClipRef* clip : EffectClips(set)) {
        if (*clip && !(*clip)->rendered()) {
            (*clip)->floatSamples();
            return true;
        }
    }
    return false;
}

// The pointers aim into `s`, so they are valid only while it lives and its four lists are not
// resized. The order here is also the order in which RenderNextEffect works through the set:
// single clips first, then the groups.
std::vector<const tw::ClipRef*> EffectClips(const GameSoundSet& s) {
    std::vector<const tw::ClipRef*> out = {
        &s.clickBtn,       &s.ToggleOn, &s.ToggleOff,     &s.heroSelect,   &s.heroUnlock,
        &s.loseBg,         &s.winBg,    &s.removeGemGold, &s.addGem,       &s.addGold,
        &s.openRewardSpin, &s.spin1,    &s.spin2,         &s.boosterBlood, &s.boosterPower,
        &s.boosterWeapon,  &s.ko_lose,  &s.ko_win};
    for (const std::vector<tw::ClipRef>* list : {&s.punchAtk, &s.bodyAtk, &s.kickAtk, &s.weapon})
        for (const tw::ClipRef& clip : *list)
            out.push_back(&clip);
    return out;
}

}  // namespace GameSounds
