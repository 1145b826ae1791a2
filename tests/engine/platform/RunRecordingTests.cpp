// A run's platform events and frame times written as text and played back into a fresh engine:
// the text reads back bit for bit, damaged or foreign text is refused with its reason, and the
// replayed engine sees every event in the frame it reached when recorded, on the same times.
#include "engine/platform/RunRecording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/HeldClock.h"
#include "engine/core/Time.h"
#include "engine/platform/FrameDeviceClock.h"
#include "engine/platform/InputReplay.h"
#include "engine/platform/RunRecorder.h"
#include "engine/platform/RunReplayer.h"
#include "engine/platform/TextFile.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestApp.h"

namespace tw {
namespace {

using ::testing::HasSubstr;

// One tick of 100 nanoseconds before 02:00 at offset +01:00, on the night Central European clocks
// jump from 02:00 to 03:00. Tests that add time to it therefore cross that change, and all seven
// decimals have to survive the text.
const DateTime kStart = *DateTime::Parse("2026-03-29T01:59:59.9999999+01:00");

// A run whose values are picked to break a careless writer or reader: extremes, floats without a
// short decimal form, an idle frame and keys that go down and up in one frame. The damage cases
// search its text for exact strings, so changing a value here can mean changing them too.
RunRecording Sample() {
    RunRecording run;
    // The largest 64-bit unsigned value, 2^64 - 1. The "seed too big" case raises its last digit
    // by one, to the first value that no longer fits.
    run.seed = 18446744073709551615u;
    run.deviceStart = kStart;
    // As a double this sum is 0.30000000000000004, so a writer that rounds to fewer digits would
    // read back a different number.
    run.clockStart = 0.1 + 0.2;  // not a short decimal
    run.emptyDataFolder = false;
    // The second value contains spaces, so the reader has to take the rest of the line as the
    // value and not stop at the next space.
    run.options = {{"autofight", "still"}, {"ads-config", "/tmp/a folder/ads config.json"}};
    RecordedFrame a;
    a.clock = 1.0 / 3.0;
    a.lifecycle = {LifecycleEvent::FocusLost, LifecycleEvent::Pause};
    a.keys = {{KeyCode::Escape, true}, {KeyCode::Alpha0, true}, {KeyCode::F12, false}};
    // Covers a negative id, each of the three phases used here, a negative coordinate and floats
    // that need an exponent or many digits.
    a.pointers = {{-1, PointerPhase::Move, {0.1f, 1e-7f}},
                  {0, PointerPhase::Down, {1279.5f, 0}},
                  {7, PointerPhase::Up, {-3.25f, 719.99994f}}};
    a.scrolls = {{{640.5f, 360}, {0, -1}}, {{1e-7f, 719.99994f}, {0.3333333f, 2.5f}}};
    // Sixteen different hex digits, so a swapped, dropped or repeated digit changes the value.
    a.state = 0xfedcba9876543210u;
    RecordedFrame b;  // nothing happened, and written before frames had a state
    // Its text starts with "frame 1000000000" and goes on with decimals, which is what the damage
    // cases look for to find this frame.
    b.clock = 1e9 + 1.0 / 7.0;
    RecordedFrame c;
    // The same reading as the frame before, so a frame in which no time passes must be accepted.
    c.clock = b.clock;
    c.lifecycle = {LifecycleEvent::Resume, LifecycleEvent::FocusGained, LifecycleEvent::Quit};
    c.keys = {{KeyCode::Z, true}, {KeyCode::Z, false}};
    c.gameQuit = true;
    // A state of zero is still a state: it has to read back as 0 and not as absent, unlike the
    // frame above, which has none.
    c.state = 0;
    run.frames = {a, b, c};
    return run;
}

// Joins the three parts of a recording in the order the parser expects: header, frames, then an
// end line that carries the frame count. For the sample that last line is "end 3".
std::string Text(const RunRecording& run) {
    std::string t = FormatRunHeader(run);
    for (const RecordedFrame& f : run.frames)
        t += FormatRecordedFrame(f);
    return t + FormatRunEnd(static_cast<int64_t>(run.frames.size()));
}

TEST(RunRecordingText, ReadsBackExactlyWhatWasWritten) {
    const RunRecording want = Sample();
    const RunRecordingParse got = ParseRunRecording(Text(want));
    // An assertion and not an expectation, because the next line dereferences the result; on
    // failure the parser's own reason is printed.
    ASSERT_TRUE(got.run) << got.error;
    const RunRecording& r = *got.run;
    EXPECT_EQ(r.seed, want.seed);
    EXPECT_TRUE(r.deviceStart.IsIdenticalTo(want.deviceStart));
    EXPECT_EQ(r.clockStart, want.clockStart);  // bit for bit, not nearly
    EXPECT_EQ(r.emptyDataFolder, want.emptyDataFolder);
    EXPECT_EQ(r.options, want.options);
    EXPECT_EQ(r.Option("ads-config"), "/tmp/a folder/ads config.json");
    // An option that was not recorded reads as no value, which differs from one recorded with an
    // empty value.
    EXPECT_EQ(r.Option("popup"), std::nullopt);
    // The sizes are asserted before each loop because the loops index both lists by the same
    // number.
    ASSERT_EQ(r.frames.size(), want.frames.size());
    for (size_t i = 0; i < r.frames.size(); ++i) {
        SCOPED_TRACE(i);
        const RecordedFrame& f = r.frames[i];
        const RecordedFrame& w = want.frames[i];
        // Exact comparison on purpose: a replay is only the same run if each time is the same
        // double.
        EXPECT_EQ(f.clock, w.clock);
        EXPECT_EQ(f.lifecycle, w.lifecycle);
        EXPECT_EQ(f.gameQuit, w.gameQuit);
        EXPECT_EQ(f.state, w.state);
        ASSERT_EQ(f.keys.size(), w.keys.size());
        for (size_t k = 0; k < f.keys.size(); ++k) {
            EXPECT_EQ(f.keys[k].key, w.keys[k].key);
            EXPECT_EQ(f.keys[k].down, w.keys[k].down);
        }
        ASSERT_EQ(f.pointers.size(), w.pointers.size());
        for (size_t p = 0; p < f.pointers.size(); ++p) {
            EXPECT_EQ(f.pointers[p].id, w.pointers[p].id);
            EXPECT_EQ(f.pointers[p].phase, w.pointers[p].phase);
            EXPECT_EQ(f.pointers[p].position.x, w.pointers[p].position.x);
            EXPECT_EQ(f.pointers[p].position.y, w.pointers[p].position.y);
        }
        ASSERT_EQ(f.scrolls.size(), w.scrolls.size());
        for (size_t s = 0; s < f.scrolls.size(); ++s) {
            EXPECT_EQ(f.scrolls[s].position, w.scrolls[s].position);
            EXPECT_EQ(f.scrolls[s].delta, w.scrolls[s].delta);
        }
    }
    // What it reads formats back to the same text.
    EXPECT_EQ(Text(r), Text(want));
}

TEST(RunRecordingText, EveryKeyHasANameThatReadsBack) {
    RunRecording run = Sample();
    RecordedFrame all;
    // Walks the enum by number from 1 up to but not including Count, so a key added before Count
    // is covered without touching this test. Even numbers go down and odd ones up, which mixes
    // both directions in one frame.
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k)
        all.keys.push_back({static_cast<KeyCode>(k), k % 2 == 0});
    run.frames = {all};
    const RunRecordingParse got = ParseRunRecording(Text(run));
    ASSERT_TRUE(got.run) << got.error;
    ASSERT_EQ(got.run->frames[0].keys.size(), all.keys.size());
    for (size_t i = 0; i < all.keys.size(); ++i)
        EXPECT_EQ(got.run->frames[0].keys[i].key, all.keys[i].key) << i;
}

// One damaged text and a piece of the error it must cause. The reason is matched as a substring,
// so the rest of the message may change freely.
struct Damage {
    const char* what;
    std::string text;
    const char* reason;
};

TEST(RunRecordingText, DamagedOrForeignTextIsRefusedWithItsReason) {
    const std::string good = Text(Sample());
    const std::string header = FormatRunHeader(Sample());
    // Searches from the back, so only the final end line is dropped and the frames stay whole.
    const std::string withoutEnd = good.substr(0, good.rfind("end "));
    // Changes the first match only. If the text to find is gone, find returns npos and replace
    // throws std::out_of_range, so a change of format fails the test loudly instead of leaving a
    // case that damages nothing.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    // The whole line that starts so.
    auto replacedLine = [&](const std::string& from, const std::string& to) {
        // Needed where the rest of the line is not known in full: replacing just "frame
        // 1000000000" by "frame inf" would leave the decimals behind it. The line break is kept.
        std::string t = good;
        const size_t at = t.find(from);
        t.replace(at, t.find('\n', at) - at, to);
        return t;
    };
    // Each case but the foreign and empty ones starts from valid text and spoils one thing, so the
    // reason can be tied to it. For instance the mid-line cut keeps the nine characters of
    // "pointer 0" and loses its phase and position, and "end 4" claims one frame more than the
    // three present.
    const Damage cases[] = {
        {"empty", "", "an empty file"},
        {"another file", "{\"name\": \"x\"}\n", "not a run recording"},
        {"a later version", replaced("tw-run-recording 1", "tw-run-recording 2"),
         "version 2; this build reads version 1"},
        {"version not a number", replaced("tw-run-recording 1", "tw-run-recording one"),
         "not a run recording"},
        {"cut short", withoutEnd, "no end line"},
        {"cut mid-line", good.substr(0, good.find("pointer 0") + 9), "line "},
        {"frames lost", replaced("frame 1000000000", "frame-gone 1"), "unknown line"},
        {"wrong count", replaced("end 3", "end 4"), "counts 4 frames, the text has 3"},
        {"text after the end", good + "frame 5\n", "text after the end line"},
        {"unknown key", replaced("key Escape down", "key Meta down"), "unknown key 'Meta'"},
        {"key half pressed", replaced("key Escape down", "key Escape sideways"), "down or up"},
        {"pointer phase", replaced("pointer 0 down", "pointer 0 hover"), "not 'hover'"},
        {"pointer without y", replaced("pointer 0 down 1279.5 0", "pointer 0 down 1279.5"),
         "a pointer line needs"},
        {"pointer at nan", replaced("pointer 0 down 1279.5 0", "pointer 0 down nan 0"),
         "a pointer line needs"},
        {"clock inf", replacedLine("frame 1000000000", "frame inf"), "clock's reading"},
        {"number with junk", replaced("seed 18446744073709551615", "seed 12x"), "seed needs"},
        {"seed too big", replaced("seed 18446744073709551615", "seed 18446744073709551616"),
         "seed needs"},
        {"bad start time", replaced("2026-03-29T01:59:59.9999999+01:00", "2026-03-29 01:59"),
         "device-start needs"},
        {"no seed", replaced("seed 18446744073709551615\n", ""), "before the seed"},
        {"event before any frame", header + "key A down\nframe 1\nend 1\n",
         "a key before the first frame"},
        {"quit before any frame", header + "game-quit\nframe 1\nend 1\n", "unknown line"},
        {"a blank line", replaced("\nframe 1000000000", "\n\nframe 1000000000"), "unknown line"},
        {"windows line ends", replaced("end 3\n", "end 3\r\n"), "end line needs"},
        {"state cut short", replaced("state fedcba9876543210", "state fedcba98"), "16 hex digits"},
        {"state not hex", replaced("state fedcba9876543210", "state fedcba987654321g"),
         "16 hex digits"},
        {"two states in a frame",
         replaced("state fedcba9876543210", "state fedcba9876543210\nstate 0000000000000000"),
         "one fingerprint"},
        {"state before any frame", header + "state 0000000000000000\nframe 1\nend 1\n",
         "unknown line"},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        const RunRecordingParse got = ParseRunRecording(c.text);
        // Both halves matter: no run may come back from damaged text, not even the frames read
        // before the damage, and the error has to say what was wrong.
        EXPECT_FALSE(got.run);
        EXPECT_THAT(got.error, HasSubstr(c.reason));
    }
}

// What an engine's systems see of each frame: the times, the platform events and the input.
struct Seen {
    double time;
    float delta;
    std::vector<std::string> events;
    bool operator==(const Seen&) const = default;
};

class Probe final : public EngineSystem {
public:
    // Keeps a reference, so the log must outlive the engine that owns the probe. The tests declare
    // their logs outside the engine's block.
    explicit Probe(std::vector<Seen>& log) : log_(log) {}
    // Writes one entry a frame in a fixed order: focus and pause calls gathered since the last
    // entry, then keys, then pointers, then whether input is being replayed. The tests rely on
    // that order when they index events or pop the last one.
    void AfterInput() override {
        Seen s{Time::unscaledTime(), Time::unscaledDeltaTime(), std::move(pending_)};
        // A moved-from vector is valid but its contents are unspecified, so it is cleared before
        // the next frame's calls are added.
        pending_.clear();
        for (const KeyEvent& k : Input::KeyEvents())
            s.events.push_back("key " + std::to_string(static_cast<int>(k.key)) +
                               (k.down ? " down" : " up") + (Input::GetKey(k.key) ? " held" : ""));
        for (const PointerEvent& p : Input::PointerEvents())
            s.events.push_back("pointer " + std::to_string(p.id) + " " +
                               std::to_string(static_cast<int>(p.phase)) + " " +
                               std::to_string(p.position.x) + "," + std::to_string(p.position.y));
        s.events.push_back(InputReplay::IsReplaying() ? "replaying" : "live");
        log_.push_back(std::move(s));
    }
    // These callbacks may come outside AfterInput, so they wait in pending_ until the next entry
    // is written and count towards that frame.
    void OnApplicationPause(bool p) override { pending_.push_back(p ? "pause" : "resume"); }
    void OnApplicationFocus(bool f) override { pending_.push_back(f ? "focus" : "blur"); }

private:
    std::vector<Seen>& log_;
    std::vector<std::string> pending_;
};

TEST(RunReplay, AFreshEngineSeesEveryEventInItsFrameOnTheRecordedTimes) {
    const TempFolder dir("tw-replay");
    const std::string file = dir / "run.txt";
    std::vector<Seen> live, replayed;
    {
        TestApp app;
        Engine& engine = app.engine();
        RunRecording header;
        header.seed = 3;
        header.deviceStart = kStart;
        // Taken before any time is added, since a replay clock reports this value until its first
        // frame begins.
        header.clockStart = app.clock().NowSeconds();
        std::string error;
        auto recorder = RunRecorder::Open(file, header, error);
        ASSERT_TRUE(recorder) << error;
        engine.AddSystem(std::move(recorder));
        engine.AddSystem(std::make_unique<Probe>(live));
        // Uneven frames: a slow one past the cap, one with no time at all.
        app.clock().SetAutoStep(0);
        const double steps[] = {0.016, 0.5, 0, 1.0 / 30, 0.017, 0.001};
        // Time is advanced and events are posted before Frame(), so whatever is posted at step i
        // belongs to entry i of the log.
        for (int i = 0; i < 6; ++i) {
            app.clock().Advance(steps[i]);
            if (i == 1) {
                Input::PostKey(KeyCode::Space, true);
                Input::PostPointer({2, PointerPhase::Down, {10.5f, 20.25f}});
            }
            if (i == 2) {
                engine.SendApplicationFocus(false);
                engine.SendApplicationPause(true);
                Input::PostPointer({2, PointerPhase::Move, {11, 19}});
            }
            if (i == 3) {
                engine.SendApplicationPause(false);
                engine.SendApplicationFocus(true);
                Input::PostKey(KeyCode::Space, false);
                Input::PostKey(KeyCode::Q, true);  // down and up within one frame
                Input::PostKey(KeyCode::Q, false);
                Input::PostPointer({2, PointerPhase::Up, {11, 19}});
            }
            engine.Frame();
        }
    }
    std::string text;
    // The block above has ended, so the engine and the recorder it owned are destroyed by now. The
    // file must be complete at this point, because the parser refuses text without an end line.
    ASSERT_TRUE(ReadTextFile(file, text));
    RunRecordingParse parsed = ParseRunRecording(text);
    ASSERT_TRUE(parsed.run) << parsed.error;
    // The clock and the replayer share this one read-only recording, so the times and the events
    // come from the same frames.
    auto run = std::make_shared<const RunRecording>(std::move(*parsed.run));
    ASSERT_EQ(run->frames.size(), 6u);
    {
        Engine engine(std::make_unique<ReplayClock>(run));
        // Added before the probe, matching the place of the recorder in the live engine.
        engine.AddSystem(std::make_unique<RunReplayer>(run));
        engine.AddSystem(std::make_unique<Probe>(replayed));
        for (int i = 0; i < 6; ++i)
            engine.Frame();
    }
    ASSERT_EQ(replayed.size(), live.size());
    for (size_t i = 0; i < live.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(replayed[i].time, live[i].time);
        EXPECT_EQ(replayed[i].delta, live[i].delta);
        ASSERT_FALSE(live[i].events.empty());
        EXPECT_EQ(live[i].events.back(), "live");
        EXPECT_EQ(replayed[i].events.back(), "replaying");
        // The marker is the one entry that must differ, so it is removed from both sides before
        // the rest is compared. The later checks on live therefore count without it: two lifecycle
        // calls, three keys and one pointer make 6.
        live[i].events.pop_back();
        replayed[i].events.pop_back();
        EXPECT_EQ(replayed[i].events, live[i].events);
    }
    // Matching logs alone would also pass if both engines missed an event, so a few live entries
    // are checked against known values.
    EXPECT_EQ(live[1].events,
              (std::vector<std::string>{
                  "key " + std::to_string(static_cast<int>(KeyCode::Space)) + " down held",
                  "pointer 2 0 10.500000,20.250000"}));
    EXPECT_EQ(live[2].events[0], "blur");
    EXPECT_EQ(live[2].events[1], "pause");
    EXPECT_EQ(live[3].events.size(), 6u);  // resume, focus, three keys, the pointer
}

// Asks the engine to quit in the middle of a frame, as the game's quit button does.
class QuitInFrame final : public EngineSystem {
public:
    // Frames count from 1, as in the loops below, which leaves 0 free to mean no quit.
    explicit QuitInFrame(int64_t frame) : frame_(frame) {}
    void Render() override {
        if (Time::frameCount() == frame_) Engine::Get().RequestQuit();
    }

private:
    int64_t frame_;
};

TEST(RunReplay, AReplayThatQuitsInAnotherFrameThanItsRecordingWentAnotherWay) {
    // The expected divergence is the first frame in which one run quits and the other does not:
    // recorded in 4 and replayed in 2 gives 2, recorded in 4 and never replayed gives 4.
    const struct {
        const char* what;
        int64_t recordedQuit, platformQuit, replayedQuit;  // frames; 0: none
        std::optional<int64_t> divergedAt;
    } cases[] = {
        {"the game quits in the same frame", 4, 0, 4, std::nullopt},
        {"the replay quits earlier", 4, 0, 2, 2},
        {"the replay never quits", 4, 0, 0, 4},
        {"the replay quits, the recording never did", 0, 0, 3, 3},
        {"the window was closed: the replay closes it too", 0, 3, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TempFolder dir("tw-replay");
        const std::string file = dir / "run.txt";
        {
            TestApp app;
            std::string error;
            RunRecording header;
            header.clockStart = app.clock().NowSeconds();
            if (c.recordedQuit)
                app.engine().AddSystem(std::make_unique<QuitInFrame>(c.recordedQuit));
            auto recorder = RunRecorder::Open(file, header, error);
            ASSERT_TRUE(recorder) << error;
            app.engine().AddSystem(std::move(recorder));
            for (int64_t f = 1; f <= 5; ++f) {
                // Asked for between frames, not inside one as QuitInFrame does. That is how a
                // closed window differs from the game's own quit, and the replay repeats it by
                // itself.
                if (f == c.platformQuit) app.engine().RequestQuit();
                app.Step();
            }
        }
        std::string text;
        ASSERT_TRUE(ReadTextFile(file, text));
        RunRecordingParse parsed = ParseRunRecording(text);
        ASSERT_TRUE(parsed.run) << parsed.error;
        auto run = std::make_shared<const RunRecording>(std::move(*parsed.run));
        Engine engine(std::make_unique<ReplayClock>(run));
        if (c.replayedQuit) engine.AddSystem(std::make_unique<QuitInFrame>(c.replayedQuit));
        // The engine owns the replayer; the reference stays usable as long as the engine lives.
        const RunReplayer& replayer = engine.AddSystem(std::make_unique<RunReplayer>(run));
        for (int64_t f = 1; f <= replayer.frames(); ++f)
            engine.Frame();
        EXPECT_EQ(replayer.divergedAt(), c.divergedAt);
        // A recorded game quit is only compared, not carried out: with a quit recorded in frame 4
        // and none in the replay, the engine must end without a quit request. A platform quit is
        // replayed, so it does set the request.
        EXPECT_EQ(engine.quitRequested(), c.replayedQuit != 0 || c.platformQuit != 0);
    }
}

// A stand-in for the physics: its state is the frame count, nudged from frame `from` on.
class CountingState final : public EngineSystem {
public:
    explicit CountingState(int64_t from) : from_(from) {}
    void EndFrame() override { ++frames_; }
    // Folds the count into the hash it is given. With from 4, frame 4 adds 4 + 1 = 5 where the
    // recording added 4, so the results differ. The test on from_ itself is needed because every
    // count is at least 0, and 0 has to mean no nudge.
    void HashState(uint64_t& hash) const override {
        hash = hash * 31 + static_cast<uint64_t>(frames_) + (from_ && frames_ >= from_ ? 1 : 0);
    }

private:
    int64_t from_;
    int64_t frames_ = 0;
};

TEST(RunReplay, ASimulationThatEndsAFrameInAnotherStateNamesThatFrame) {
    const TempFolder dir("tw-replay");
    const std::string file = dir / "run.txt";
    {
        TestApp app;
        std::string error;
        RunRecording header;
        header.clockStart = app.clock().NowSeconds();
        // The state counts the frames before the recorder hashes them in its own EndFrame.
        app.engine().AddSystem(std::make_unique<CountingState>(0));
        auto recorder = RunRecorder::Open(file, header, error);
        ASSERT_TRUE(recorder) << error;
        app.engine().AddSystem(std::move(recorder));
        for (int f = 1; f <= 6; ++f)
            app.Step();
    }
    std::string text;
    ASSERT_TRUE(ReadTextFile(file, text));
    RunRecordingParse parsed = ParseRunRecording(text);
    ASSERT_TRUE(parsed.run) << parsed.error;
    ASSERT_EQ(parsed.run->frames.size(), 6u);
    // If two frames had the same state, a replay stuck on an old one could go unnoticed.
    EXPECT_NE(parsed.run->frames[0].state, parsed.run->frames[1].state);
    auto run = std::make_shared<const RunRecording>(std::move(*parsed.run));
    // No nudge, one in the middle of the run and one in the very first frame.
    for (int64_t from : {0, 4, 1}) {
        SCOPED_TRACE(from);
        Engine engine(std::make_unique<ReplayClock>(run));
        // Must be added before the replayer, as it was before the recorder, so that the count has
        // already risen when the state is hashed.
        engine.AddSystem(std::make_unique<CountingState>(from));
        const RunReplayer& replayer = engine.AddSystem(std::make_unique<RunReplayer>(run));
        for (int64_t f = 1; f <= replayer.frames(); ++f)
            engine.Frame();
        // With from 4 the states of frames 4, 5 and 6 all differ; the first of them is the one to
        // be reported.
        EXPECT_EQ(replayer.divergedAt(), from ? std::optional<int64_t>(from) : std::nullopt);
        EXPECT_EQ(replayer.stateDiffered(), from != 0);
    }
}

TEST(RunReplay, TheReplayClockReadsTheRecordedTimesAndHoldsTheLastOne) {
    auto run = std::make_shared<RunRecording>(Sample());
    ReplayClock clock(run);
    EXPECT_EQ(clock.NowSeconds(), run->clockStart);
    for (const RecordedFrame& f : run->frames) {
        // Only BeginFrame moves the clock on; the two reads after it must agree, so reading has no
        // side effect.
        clock.BeginFrame();
        EXPECT_EQ(clock.NowSeconds(), f.clock);
        EXPECT_EQ(clock.NowSeconds(), f.clock);
    }
    // One frame more than the recording has: the clock stays on the last time instead of running
    // off the end.
    clock.BeginFrame();
    EXPECT_EQ(clock.NowSeconds(), run->frames.back().clock);
}

TEST(RunReplay, AHeldClockReadsItsSourceOnceAFrame) {
    auto inner = std::make_unique<ManualClock>(0.25);
    // Taken before the pointer is moved away. The held clock then owns the object, so the
    // reference is good for as long as held lives.
    ManualClock& source = *inner;
    HeldClock held(std::move(inner));
    EXPECT_EQ(held.NowSeconds(), 0);
    source.Advance(1);  // time passing inside a frame
    EXPECT_EQ(held.NowSeconds(), 0);
    held.BeginFrame();  // the source's own step runs too
    // The 1 second advanced above plus the source's own step of 0.25, both picked up at once when
    // the frame begins.
    EXPECT_EQ(held.NowSeconds(), 1.25);
    source.Advance(1);
    EXPECT_EQ(held.NowSeconds(), 1.25);
}

TEST(RunReplay, TheFrameDeviceClockMovesWithTheFrameClockInWholeTicks) {
    TestApp app;
    app.clock().SetAutoStep(0);
    app.clock().Advance(100);
    // The second argument is the frame clock's reading that stands for kStart, so at 100 the
    // device time is exactly the start.
    const FrameDeviceClock device(kStart, 100);
    EXPECT_TRUE(device.Now().IsIdenticalTo(kStart));
    app.clock().Advance(1.0 / 60);
    // A sixtieth of a second is 166666.67 ticks of 100 nanoseconds, which has to round to 166667;
    // cutting off the fraction would give 166666.
    EXPECT_EQ((device.Now() - kStart).Ticks(), 166667);
    // The start's offset is kept, also across the night a zone would change it.
    app.clock().Advance(3600);
    // The time is now just past 03:00 at +01:00. A clock following a zone that changed that night
    // would show +02:00 here.
    EXPECT_EQ(device.Now().Offset().Ticks(), kStart.Offset().Ticks());
    // Midnight is also found at the fixed offset, 22 hours and one tick after the start; with the
    // zone's change it would be an hour nearer.
    EXPECT_TRUE(device.NextMidnight(kStart).IsIdenticalTo(
        *DateTime::Parse("2026-03-30T00:00:00.0000000+01:00")));
}

TEST(RunReplay, ARecordingThatCannotBeWrittenSaysSo) {
    const TempFolder dir("tw-replay");
    std::string error;
    // The temporary folder exists but the one inside it does not, and Open does not create it: it
    // returns null and puts the path in the error.
    EXPECT_FALSE(RunRecorder::Open(dir / "no-such-folder/run.txt", RunRecording{}, error));
    EXPECT_THAT(error, HasSubstr("no-such-folder/run.txt"));
}

}  // namespace
}  // namespace tw
