/*
 * Turns the argument list into an AppOptions plus an error text, and holds the usage text and the
 * default data folder. ParseAppOptions works in two passes: a loop reads the options left to right
 * and returns at the first bad one, then checks on the finished set refuse combinations that do
 * not fit, wherever the options stood on the line. The number helpers accept a text only when it
 * is used up to its end. Callers must look at ParseResult::error before using the options, because
 * on failure these are left partly filled.
 */
#include "app/AppOptions.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/platform/DataFolder.h"
#include "engine/platform/UrlForLog.h"
#include "game/ui/framework/PopupManager.h"

namespace {
// Reads a base 10 integer and accepts it only if nothing is left over: "12" gives 12, while "12x"
// and "0x10" stop at the x and are refused. A number outside the range of long long sets errno to
// ERANGE and is refused too. `out` is written only on success, so callers may leave it
// uninitialized.
bool ParseInt(const std::string& text, int64_t& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a value left from an
    // earlier call would make a good number look bad.
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}
// The same whole-text rule for a double. strtod also takes "nan", "inf" and hexadecimal forms, so
// a caller that needs a finite number must test for it; "1e999" already fails here with ERANGE.
bool ParseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}
// "" when `name` is a popup label, else the error that lists them all: told before anything
// starts up.
std::string PopupLabelError(const std::string& name) {
    // Collected while searching, and thrown away as soon as a label matches.
    std::string all;
    for (UI::PopupManager::labels id : UI::PopupManager::kAllLabels) {
        if (UI::PopupManager::LabelName(id) == name) return {};
        all += (all.empty() ? "" : ", ") + std::string(UI::PopupManager::LabelName(id));
    }
    return "--popup needs a popup label, got '" + name + "'; the labels are: " + all;
}
}  // namespace

std::string AppUsage() {
    return "Usage: tumbleweld [options]\n"
           "  --help                 show this help and exit\n"
           "  --headless             run without a window or audio device (frames still paced in "
           "real time)\n"
           "  --frames N             stop after N frames\n"
           "  --seconds S            stop after S seconds\n"
           "  --seed N               seed the game's random numbers\n"
           "  --data-dir DIR         where the player's data is kept (default: " +
           DefaultDataDir() +
           ")\n"
           "  --sandbox              open the physics sandbox instead of the game\n"
           "  --gallery              open the widget gallery instead of the game\n"
           "  --fast                 with --headless: frames unpaced, every clock (the device "
           "clock too) advances 1/60 s per frame, so --seconds counts game time\n"
           "  --autofight            go straight to a match of the saved level and let a pilot "
           "steer at the nearest enemy; logs a summary line at the end\n"
           "  --autofight-still      the same with a pilot that stands still\n"
           "  --autoplay N           a built-in pilot plays N matches through the menus as a "
           "player would (taps, the stick, keys), prints a line per match and a summary\n"
           "  --autoplay-report FILE with --autoplay: also write each match and the summary to "
           "FILE, one JSON object a line\n"
           "  --screenshot FILE      save the last frame as PNG\n"
           "  --popup NAME           open a popup over the menu (SettingPopup, SpinNewPopup, ...)\n"
           "  --size WxH             window (or screenshot) size, e.g. 2520x1080\n"
           "  --insets L,R,T,B       pixels taken by a phone's cut-outs at each side\n"
           "  --check-tables DIR     validate a folder of balance tables and exit\n"
           "  --data-server URL      load the balance tables from a data server\n"
           "  --ads-config FILE      fill and failures of the local ad network\n"
           "  --remote-config SRC    remote configuration from a JSON file or URL\n"
           "  --dev                  developer keys: F5 rewarded video, F6 interstitial, F7 buys "
           "a gem pack\n"
           "  --record FILE          write what the run depends on to FILE as it goes (seed,\n"
           "                         clocks' start, each frame's time, input, pause and focus,\n"
           "                         the mode options) to replay it; the device clock then\n"
           "                         follows the frames in the time zone offset it started with\n"
           "  --replay FILE          play a recorded run again, headless and unpaced, to the same\n"
           "                         end on the same build, into --data-dir DIR (needed): an "
           "empty\n"
           "                         folder if the recorded run began with an empty data folder,\n"
           "                         else a copy of the folder it began from; the other options\n"
           "                         come from the recording (--screenshot may be added); a\n"
           "                         recording over 32 MB is refused\n";
}

std::string DefaultDataDir() {
    return tw::PlayerDataFolder("tumbleweld").string();
}

// An option given twice keeps its last value, and --help only sets a flag, so a mistake elsewhere
// on the line still yields an error.
ParseResult ParseAppOptions(const std::vector<std::string>& args) {
    ParseResult r;
    AppOptions& o = r.options;
    o.dataDir = DefaultDataDir();
    // The folder already holds the default, so the text alone cannot tell whether one was named on
    // the command line; the --replay check at the end needs to know.
    bool dataDirGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An empty value is refused too: left as it is, it would quietly switch the option off.
        auto value = [&](std::string& out) {
            // `i` is captured by reference: taking a value also steps the loop past it, so it is
            // not read as an option afterwards. On failure the error is set here and the caller
            // only has to return r.
            if (i + 1 >= args.size()) {
                r.error = "option " + a + " needs a value";
                return false;
            }
            if (args[i + 1].empty()) {
                r.error = "option " + a + " needs a value, not an empty one";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--sandbox") {
            o.sandbox = true;
        } else if (a == "--gallery") {
            o.gallery = true;
        } else if (a == "--dev") {
            o.dev = true;
        } else if (a == "--fast") {
            o.fast = true;
        } else if (a == "--autofight") {
            o.autofight = true;
        } else if (a == "--autofight-still") {
            // Sets autofight as well, so later code tests one flag for both pilots and the
            // standing one only changes the steering.
            o.autofight = true;
            o.autofightStill = true;
        } else if (a == "--autoplay") {
            int64_t n;
            if (!value(v)) return r;
            // The upper bound also keeps the value within int for the cast below.
            if (!ParseInt(v, n) || n < 1 || n > 100000) {
                r.error = "--autoplay needs a number of matches from 1 up, got '" + v + "'";
                return r;
            }
            o.autoplay = static_cast<int>(n);
        } else if (a == "--autoplay-report") {
            if (!value(o.autoplayReport)) return r;
        } else if (a == "--frames") {
            int64_t n;
            if (!value(v)) return r;
            // Zero is accepted and differs from no option at all: the optional then holds 0
            // instead of being empty.
            if (!ParseInt(v, n) || n < 0) {
                r.error = "--frames needs a whole number of frames, got '" + v + "'";
                return r;
            }
            o.frames = n;
        } else if (a == "--seconds") {
            double s;
            if (!value(v)) return r;
            // nan would never be reached and inf never end the run.
            if (!ParseDouble(v, s) || !std::isfinite(s) || s < 0) {
                r.error = "--seconds needs a finite number of seconds, got '" + v + "'";
                return r;
            }
            o.seconds = s;
        } else if (a == "--seed") {
            int64_t n;
            if (!value(v)) return r;
            // Refusing negatives keeps the cast below from wrapping: -1 would become
            // 18446744073709551615.
            if (!ParseInt(v, n) || n < 0) {
                r.error = "--seed needs a non-negative whole number, got '" + v + "'";
                return r;
            }
            o.seed = static_cast<uint64_t>(n);
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
            dataDirGiven = true;
        } else if (a == "--popup") {
            if (!value(o.popup)) return r;
            r.error = PopupLabelError(o.popup);
            if (!r.error.empty()) return r;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return r;
        } else if (a == "--size") {
            if (!value(v)) return r;
            int w = 0, h = 0;
            char tail = 0;
            // The trailing %c catches leftovers: "2520x1080" converts two items and passes,
            // "2520x1080p" converts three and is refused, "2520" converts only one. The lower
            // bound of 64 also means that a width above 0 tells that --size was given, which the
            // replay check and RunGame rely on.
            if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 ||
                w > 8192 || h > 8192) {
                r.error = "--size needs WIDTHxHEIGHT between 64 and 8192, got '" + v + "'";
                return r;
            }
            o.width = w;
            o.height = h;
        } else if (a == "--insets") {
            if (!value(v)) return r;
            float in[4];
            char tail = 0;
            // The same trick with four items: "0,0,90,0" gives 4, and a stray character after them
            // makes it 5. The finiteness test is needed because %f also reads nan and inf.
            if (std::sscanf(v.c_str(), "%f,%f,%f,%f%c", &in[0], &in[1], &in[2], &in[3], &tail) !=
                    4 ||
                std::any_of(in, in + 4, [](float x) { return !std::isfinite(x) || x < 0; })) {
                r.error = "--insets needs four pixel counts L,R,T,B, got '" + v + "'";
                return r;
            }
            // Reached only when all four are good, so a refused list leaves the earlier values in
            // place.
            std::copy(in, in + 4, o.insets);
        } else if (a == "--check-tables") {
            if (!value(o.checkTables)) return r;
        } else if (a == "--data-server") {
            if (!value(o.dataServer)) return r;
            if (o.dataServer.rfind("https://", 0) != 0 && o.dataServer.rfind("http://", 0) != 0) {
                r.error = "--data-server needs an http:// or https:// address, got '" +
                          tw::UrlForLog(o.dataServer) + "'";
                return r;
            }
        } else if (a == "--ads-config") {
            if (!value(o.adsConfig)) return r;
        } else if (a == "--remote-config") {
            if (!value(o.remoteConfig)) return r;
        } else if (a == "--record") {
            if (!value(o.recordPath)) return r;
        } else if (a == "--replay") {
            if (!value(o.replayPath)) return r;
        } else {
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    // Has to come before the --fast check, so that --replay with --fast passes without --headless.
    if (!o.replayPath.empty()) o.headless = true;  // a replay never opens a window
    // From here to the --replay block an error does not return, so a later check replaces an
    // earlier text: with --autoplay-report and --fast alone, the --fast message is the one
    // reported. A replay is let through because its number of matches comes from the recording.
    if (!o.autoplayReport.empty() && !o.autoplay && o.replayPath.empty())
        r.error = "--autoplay-report writes what --autoplay plays: give --autoplay N too";
    if (o.fast && !o.headless) r.error = "--fast runs only with --headless";
    if (!o.recordPath.empty()) {
        if (o.sandbox || o.gallery)
            r.error = "--record records the game, not the sandbox or the gallery";
        else if (!o.dataServer.empty())
            r.error =
                "--record cannot record a run that loads its tables from --data-server: "
                "the server's answers are not part of the recording";
        else if (!o.remoteConfig.empty() && o.remoteConfig.rfind("http", 0) == 0)
            r.error =
                "--record takes --remote-config from a file, not a URL: the server's "
                "answers are not part of the recording";
    }
    if (!o.replayPath.empty()) {
        // Given by the recording, or making no sense for a replay.
        const std::pair<bool, const char*> taken[] = {
            {!o.recordPath.empty(), "--record"},
            {o.seed.has_value(), "--seed"},
            {o.autofight, "--autofight"},
            {o.autoplay.has_value(), "--autoplay"},
            {o.frames.has_value(), "--frames"},
            {o.seconds.has_value(), "--seconds"},
            {o.sandbox, "--sandbox"},
            {o.gallery, "--gallery"},
            {!o.popup.empty(), "--popup"},
            {o.dev, "--dev"},
            {!o.dataServer.empty(), "--data-server"},
            {!o.adsConfig.empty(), "--ads-config"},
            {!o.remoteConfig.empty(), "--remote-config"},
            {o.width > 0, "--size"},
            {std::any_of(o.insets, o.insets + 4, [](float x) { return x != 0; }), "--insets"},
            {!o.checkTables.empty(), "--check-tables"},
        };
        // The first given entry in table order is named, whatever the order on the command line:
        // --frames 10 --seed 3 reports --seed. --autofight-still is caught as --autofight, and
        // --insets 0,0,0,0 passes since it equals the default.
        for (const auto& [given, name] : taken)
            if (given) {
                r.error = std::string(
                              "--replay takes the run's settings from the recording; "
                              "leave out ") +
                          name;
                return r;
            }
        if (!dataDirGiven)
            r.error =
                "--replay needs --data-dir DIR: the run's save and analytics log are "
                "written there, never into the player's own data folder";
    }
    return r;
}
