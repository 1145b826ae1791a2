/*
 * Turns a run into line-based text and back. The Format functions write a header, a block of lines
 * for each frame and a closing count. Both ParseRunRecording overloads cut their input into lines
 * and feed them to a RecordingReader, which fills a RunRecording and stops at the first line it
 * refuses. An event line belongs to the latest frame line above it, so the order of lines carries
 * meaning. The run is handed out only after a matching end count and the four required header
 * items.
 */
#include "engine/platform/RunRecording.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <istream>
#include <locale>
#include <sstream>

namespace tw {
namespace {

// Key names in KeyCode order; a recording names keys so that it reads well in a bug report and
// survives a reordering of the enum.
constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> kKeyNames = {
    "None", "Escape", "Return", "Space", "Backspace", "Tab", "Left", "Right", "Up", "Down",
    "A",    "B",      "C",      "D",     "E",         "F",   "G",    "H",     "I",  "J",
    "K",    "L",      "M",      "N",     "O",         "P",   "Q",    "R",     "S",  "T",
    "U",    "V",      "W",      "X",     "Y",         "Z",   "0",    "1",     "2",  "3",
    "4",    "5",      "6",      "7",     "8",         "9",   "F1",   "F2",    "F3", "F4",
    "F5",   "F6",     "F7",     "F8",    "F9",        "F10", "F11",  "F12"};

// Used for writing and for reading. An event missing from this table would be left out of the text
// without an error.
constexpr std::array<std::pair<LifecycleEvent, std::string_view>, 5> kLifecycleNames = {{
    {LifecycleEvent::Pause, "pause"},
    {LifecycleEvent::Resume, "resume"},
    {LifecycleEvent::FocusLost, "focus-lost"},
    {LifecycleEvent::FocusGained, "focus-gained"},
    {LifecycleEvent::Quit, "quit"},
}};

std::string_view PhaseName(PointerPhase p) {
    switch (p) {
        case PointerPhase::Down:
            return "down";
        case PointerPhase::Move:
            return "move";
        case PointerPhase::Up:
            return "up";
    }
    // A phase outside the cases above is written as a word the reader still accepts.
    return "down";
}

// Shortest text that reads back to the same bits.
template <class T>
std::string Number(T value) {
    std::array<char, 64> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    // 64 characters are ample for the shortest form of a float or double, so this branch is a
    // fallback and not an expected path.
    if (ec != std::errc()) return "0";
    return std::string(buf.data(), end);
}

// Reads what Number wrote. Integers through from_chars; floating-point numbers through a stream
// in the classic "C" locale, which every standard library has (libc++ lacks from_chars for them)
// and which rounds correctly, so the shortest text reads back to the same bits.
class NumberReader {
public:
    // Set once for the stream's life, so a global locale with a decimal comma cannot change how
    // "0.5" is read.
    NumberReader() { stream_.imbue(std::locale::classic()); }

    template <class T>
    bool Read(std::string_view text, T& out) {
        if (text.empty()) return false;
        T value{};
        if constexpr (std::is_floating_point_v<T>) {
            // Only what a decimal number is made of: no sign before digits but '-', no spaces,
            // no hex, no words such as "inf".
            if (text.front() == '+') return false;
            for (const char c : text)
                if (!(c >= '0' && c <= '9') && c != '.' && c != 'e' && c != 'E' && c != '-' &&
                    c != '+')
                    return false;
            // Reading a number up to the end of its text leaves eofbit set, and str() does not
            // reset it. Without clear() the next number would fail.
            stream_.clear();
            stream_.str(std::string(text));
            stream_ >> value;
            // The character filter lets "1.5-2" through; it is refused here, whether the
            // extraction fails or stops early and leaves text behind. fail() has to be asked
            // before peek(), since peek() at the end of the text sets failbit itself.
            if (stream_.fail() || stream_.peek() != std::char_traits<char>::eof()) return false;
            if (!std::isfinite(value)) return false;
        } else {
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // from_chars stops at the first character that does not fit, so "12x" would give 12
            // without the test of `end`. A value too large for T arrives as an error in `ec`.
            if (ec != std::errc() || end != text.data() + text.size()) return false;
        }
        // Assigned last: a refused text leaves the caller's variable as it was.
        out = value;
        return true;
    }

private:
    std::istringstream stream_;
};

std::optional<LifecycleEvent> LifecycleNamed(std::string_view word) {
    for (const auto& [event, name] : kLifecycleNames)
        if (name == word) return event;
    return std::nullopt;
}

// A piece of the input as it can be shown on a terminal: printable ASCII as it is, anything else
// escaped, and at most `limit` bytes of it.
std::string Quoted(std::string_view text, size_t limit = 40) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // The limit counts input bytes, not output characters. An escaped byte takes up to four
    // characters, so 40 bytes can give 160 and the dots.
    for (size_t i = 0; i < text.size() && i < limit; ++i) {
        // Unsigned, so that a byte of 0x80 or more cannot become a negative index into kHex below.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            // High half first: byte 0x1b gives 1 and 11, written as \x1b.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    if (text.size() > limit) out += "...";
    return out;
}

// Splits at each single space and keeps empty pieces, so a doubled or trailing space changes the
// word count and fails the exact size checks in Line. The views point into the caller's text and
// must not outlive it.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t at = 0;
    // With `<=` an empty line still yields one empty word, which lets Line read w[0] unchecked,
    // and "a " yields "a" and an empty word.
    while (at <= line.size()) {
        size_t space = line.find(' ', at);
        if (space == std::string_view::npos) space = line.size();
        words.push_back(line.substr(at, space - at));
        at = space + 1;
    }
    return words;
}

}  // namespace

std::optional<std::string> RunRecording::Option(std::string_view name) const {
    // When a name occurs twice the first one wins; the parser keeps repeated options in file
    // order.
    for (const auto& [n, v] : options)
        if (n == name) return v;
    return std::nullopt;
}

std::string FormatRunHeader(const RunRecording& run) {
    std::string out;
    out += std::string(RunRecording::kFormat) + " " + std::to_string(RunRecording::kVersion) + "\n";
    out += "seed " + std::to_string(run.seed) + "\n";
    out += "device-start " + run.deviceStart.Format() + "\n";
    out += "clock-start " + Number(run.clockStart) + "\n";
    out += std::string("data-folder ") + (run.emptyDataFolder ? "empty" : "used") + "\n";
    // The reader takes the second word as the name and the rest of the line as the value. A value
    // may therefore hold spaces or be empty, but a name must hold no space, and neither may hold a
    // newline.
    for (const auto& [name, value] : run.options)
        out += "option " + name + " " + value + "\n";
    return out;
}

std::string FormatRecordedFrame(const RecordedFrame& frame) {
    // The frame line has to come first, because the reader attaches what follows to the last frame
    // it has seen. Events are grouped by kind: order is kept within keys, pointers or scrolls, but
    // not between them.
    std::string out = "frame " + Number(frame.clock) + "\n";
    for (LifecycleEvent e : frame.lifecycle)
        for (const auto& [event, name] : kLifecycleNames)
            if (event == e) out += std::string(name) + "\n";
    for (const KeyEvent& k : frame.keys) {
        const auto index = static_cast<size_t>(k.key);
        // A key at or past KeyCode::Count has no name, and looking it up would read beyond the
        // table.
        if (index >= kKeyNames.size()) continue;
        out += "key " + std::string(kKeyNames[index]) + (k.down ? " down\n" : " up\n");
    }
    for (const PointerEvent& p : frame.pointers)
        out += "pointer " + std::to_string(p.id) + " " + std::string(PhaseName(p.phase)) + " " +
               Number(p.position.x) + " " + Number(p.position.y) + "\n";
    for (const ScrollEvent& s : frame.scrolls)
        out += "scroll " + Number(s.position.x) + " " + Number(s.position.y) + " " +
               Number(s.delta.x) + " " + Number(s.delta.y) + "\n";
    if (frame.gameQuit) out += "game-quit\n";
    if (frame.state) {
        // 16 digits and the terminating zero. The padding matters, as the reader insists on the
        // full width: 255 becomes 00000000000000ff.
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(*frame.state));
        out += "state " + std::string(hex) + "\n";
    }
    return out;
}

std::string FormatRunEnd(int64_t frames) {
    return "end " + std::to_string(frames) + "\n";
}

namespace {

// Reads a recording line by line, so that a file is parsed as it streams in.
class RecordingReader {
public:
    // False once the text is refused; the reason is in the result.
    bool Line(std::string_view line);
    RunRecordingParse Finish(bool sawText);

private:
    // Returns false so that Line can refuse and leave in one statement. A line number of 0 means
    // the complaint is about the whole text and gets no prefix.
    bool Fail(const std::string& why) {
        result_.error = lineNumber_ > 0 ? "line " + std::to_string(lineNumber_) + ": " + why : why;
        return false;
    }

    RunRecordingParse result_;
    RunRecording run_;
    NumberReader numbers_;
    int64_t lineNumber_ = 0;
    // Kept apart from the values, since a seed or clock reading of zero is valid and could not be
    // told from a missing line.
    bool haveSeed_ = false, haveDevice_ = false, haveClock_ = false, haveFolder_ = false;
    std::optional<int64_t> endCount_;
};

bool RecordingReader::Line(std::string_view line) {
    RunRecording& run = run_;
    ++lineNumber_;
    auto fail = [&](const std::string& why) { return Fail(why); };
    auto ReadNumber = [&](std::string_view text, auto& out) { return numbers_.Read(text, out); };
    // Even an empty line after the end line is refused.
    if (endCount_) return fail("text after the end line");
    const std::vector<std::string_view> w = Words(line);
    const std::string_view item = w[0];
    if (lineNumber_ == 1) {
        int version = 0;
        if (w.size() != 2 || item != RunRecording::kFormat || !ReadNumber(w[1], version))
            return fail("not a run recording (it starts with '" + Quoted(line) + "', not '" +
                        std::string(RunRecording::kFormat) + " " +
                        std::to_string(RunRecording::kVersion) + "')");
        // Checked before anything else is read, so a recording of another version is named as such
        // and not reported as an unknown line.
        if (version != RunRecording::kVersion)
            return fail("a run recording of version " + std::to_string(version) +
                        "; this build reads version " + std::to_string(RunRecording::kVersion));
        return true;
    }
    // True from the first frame line on. The header branches stand below the `inFrames` catch-all,
    // so a header line among the frames is refused as unknown.
    const bool inFrames = !run.frames.empty();
    if (item == "frame") {
        RecordedFrame f;
        if (w.size() != 2 || !ReadNumber(w[1], f.clock))
            return fail("a frame line needs the clock's reading");
        run.frames.push_back(std::move(f));
    } else if (item == "key") {
        if (!inFrames) return fail("a key before the first frame");
        if (w.size() != 3 || (w[2] != "down" && w[2] != "up"))
            return fail("a key line needs a key name and down or up");
        size_t index = 1;  // None is never recorded
        while (index < kKeyNames.size() && kKeyNames[index] != w[1])
            ++index;
        if (index == kKeyNames.size()) return fail("unknown key '" + Quoted(w[1]) + "'");
        run.frames.back().keys.push_back({static_cast<KeyCode>(index), w[2] == "down"});
    } else if (item == "pointer") {
        if (!inFrames) return fail("a pointer before the first frame");
        PointerEvent p;
        // The size test must stay first: it keeps the reads of w[1] to w[4] inside the vector.
        if (w.size() != 5 || !ReadNumber(w[1], p.id) || !ReadNumber(w[3], p.position.x) ||
            !ReadNumber(w[4], p.position.y))
            return fail("a pointer line needs an id, down, move or up, and x and y");
        if (w[2] == "down")
            p.phase = PointerPhase::Down;
        else if (w[2] == "move")
            p.phase = PointerPhase::Move;
        else if (w[2] == "up")
            p.phase = PointerPhase::Up;
        else
            return fail("a pointer line needs down, move or up, not '" + Quoted(w[2]) + "'");
        run.frames.back().pointers.push_back(p);
    } else if (item == "scroll") {
        if (!inFrames) return fail("a scroll before the first frame");
        ScrollEvent s;
        if (w.size() != 5 || !ReadNumber(w[1], s.position.x) || !ReadNumber(w[2], s.position.y) ||
            !ReadNumber(w[3], s.delta.x) || !ReadNumber(w[4], s.delta.y))
            return fail("a scroll line needs x and y, and the wheel's x and y");
        run.frames.back().scrolls.push_back(s);
    } else if (item == "end") {
        int64_t n = 0;
        if (w.size() != 2 || !ReadNumber(w[1], n)) return fail("the end line needs a count");
        // Catches lost or added frames: "end 3" after two frame lines is refused. "end 0" with no
        // frames passes, as a run may stop before its first frame.
        if (n != static_cast<int64_t>(run.frames.size()))
            return fail("the end line counts " + std::to_string(n) + " frames, the text has " +
                        std::to_string(run.frames.size()));
        endCount_ = n;
    } else if (const auto event = LifecycleNamed(item); inFrames && event && w.size() == 1) {
        run.frames.back().lifecycle.push_back(*event);
    } else if (item == "game-quit" && inFrames && w.size() == 1) {
        run.frames.back().gameQuit = true;
    } else if (item == "state" && inFrames) {
        uint64_t state = 0;
        // A wrong word count gives an empty view, which the length test below refuses.
        const std::string_view hex = w.size() == 2 ? w[1] : std::string_view();
        auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), state, 16);
        // Sixteen hex digits fill 64 bits exactly, so the length test also rules out overflow. The
        // last condition refuses a second state in the same frame.
        if (hex.size() != 16 || ec != std::errc() || end != hex.data() + hex.size() ||
            run.frames.back().state)
            return fail("a state line needs one fingerprint of 16 hex digits per frame");
        run.frames.back().state = state;
    } else if (inFrames) {
        return fail("unknown line '" + Quoted(line) + "' among the frames");
    } else if (item == "seed") {
        // A repeated seed, device-start, clock-start or data-folder line replaces the earlier
        // value, while options add up.
        if (w.size() != 2 || !ReadNumber(w[1], run.seed)) return fail("the seed needs a number");
        haveSeed_ = true;
    } else if (item == "device-start") {
        std::optional<DateTime> t;
        if (w.size() == 2) t = DateTime::Parse(w[1]);
        if (!t) return fail("device-start needs a time such as 2026-12-24T23:17:00.0000000+01:00");
        run.deviceStart = *t;
        haveDevice_ = true;
    } else if (item == "clock-start") {
        if (w.size() != 2 || !ReadNumber(w[1], run.clockStart))
            return fail("clock-start needs the clock's reading");
        haveClock_ = true;
    } else if (item == "data-folder") {
        if (w.size() != 2 || (w[1] != "empty" && w[1] != "used"))
            return fail("data-folder needs empty or used");
        run.emptyDataFolder = w[1] == "empty";
        haveFolder_ = true;
    } else if (item == "option") {
        if (w.size() < 3 || w[1].empty()) return fail("an option needs a name and a value");
        // Cut from the line and not from the words, so spaces in the value survive: for "option
        // speed 1 x2" this is 6 + 1 + 5 + 1 = 13, and the value is "1 x2".
        const size_t valueAt = item.size() + 1 + w[1].size() + 1;
        run.options.emplace_back(std::string(w[1]), std::string(line.substr(valueAt)));
    } else {
        return fail("unknown line '" + Quoted(line) + "'");
    }
    // Testing at frame lines is enough, because no header line is accepted after the first one.
    // Finish tests again for a recording without frames.
    if (item == "frame" && !(haveSeed_ && haveDevice_ && haveClock_ && haveFolder_))
        return fail(
            "the first frame comes before the seed, device-start, clock-start and "
            "data-folder lines");
    return true;
}

// Call once, after the last line or the first refusal: it moves the result out of the reader.
RunRecordingParse RecordingReader::Finish(bool sawText) {
    if (!result_.error.empty()) return std::move(result_);  // refused at a line
    lineNumber_ = 0;
    if (!sawText) {
        Fail("an empty file, not a run recording");
    } else if (!endCount_) {
        // A file cut exactly between two lines parses without complaint up to here; the absent end
        // line gives it away.
        Fail("the recording has no end line: it is cut short or damaged");
    } else if (!(haveSeed_ && haveDevice_ && haveClock_ && haveFolder_)) {
        Fail("the recording lacks its seed, device-start, clock-start or data-folder line");
    } else {
        result_.run = std::move(run_);
    }
    return std::move(result_);
}

}  // namespace

RunRecordingParse ParseRunRecording(std::string_view text) {
    RecordingReader reader;
    size_t at = 0;
    while (at < text.size()) {
        size_t newline = text.find('\n', at);
        // A last line without a newline is still read, while a newline at the very end adds no
        // empty line after it.
        if (newline == std::string_view::npos) newline = text.size();
        const std::string_view line = text.substr(at, newline - at);
        at = newline + 1;
        if (!reader.Line(line)) return reader.Finish(true);
    }
    return reader.Finish(!text.empty());
}

RunRecordingParse ParseRunRecording(std::istream& in) {
    RecordingReader reader;
    std::string line;
    bool sawText = false;
    // Characters are taken straight from the buffer, so the stream's state flags are neither
    // consulted nor set. A stream without a buffer counts as empty.
    std::streambuf* buf = in.rdbuf();
    using Traits = std::char_traits<char>;
    // Counted here as well, because an overlong line is refused before the reader sees it.
    int64_t lineNumber = 0;
    for (;;) {
        line.clear();
        int c = buf ? buf->sbumpc() : Traits::eof();
        if (c == Traits::eof()) break;
        sawText = true;
        ++lineNumber;
        while (c != Traits::eof() && c != '\n') {
            // Tested before appending, so input without newlines cannot grow `line` past the
            // limit.
            if (line.size() == RunRecording::kMaxLineBytes) {
                RunRecordingParse refused;
                refused.error = "line " + std::to_string(lineNumber) + ": longer than " +
                                std::to_string(RunRecording::kMaxLineBytes) +
                                " bytes, which no recording writes (it starts with '" +
                                Quoted(line) + "')";
                return refused;
            }
            line += static_cast<char>(c);
            c = buf->sbumpc();
        }
        if (!reader.Line(line)) return reader.Finish(true);
    }
    return reader.Finish(sawText);
}

}  // namespace tw
