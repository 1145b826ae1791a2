#pragma once
// Starts the built game as a person would from a shell and collects what it printed.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace apptest {

struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

// The build names the game it made and the designer's tables it ships (CMake fills both in).
inline const std::string kBinary = TW_APP_BINARY;
inline const std::string kTables = std::string(TW_SOURCE_ASSETS) + "/tables";

// A cross build runs the game through the emulator its tests run under.
inline std::string Launcher() {
#ifdef TW_TARGET_EMULATOR
    return TW_TARGET_EMULATOR " ";
#else
    return "";
#endif
}

// Any program of the build, started the same way. `envPrefix` goes in front of the command,
// e.g. "SDL_VIDEODRIVER=dummy ".
inline RunResult RunProgram(const std::string& binary, const std::string& args,
                            const std::string& envPrefix = "") {
    RunResult r;
    const std::string cmd = envPrefix + Launcher() + "'" + binary + "' " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        r.output.append(buf.data(), n);
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline RunResult RunApp(const std::string& args, const std::string& envPrefix = "") {
    return RunProgram(kBinary, args, envPrefix);
}

}  // namespace apptest
