#pragma once
// Starts the built game as a person would from a shell and collects what it printed.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The game started in a child process whose address space is limited to `addressSpaceBytes` (not
// under AddressSanitizer or an emulator, which reserve terabytes of it up front), with the peak
// memory it really used (its largest resident set) in `peakBytes`.
inline RunResult RunAppWithMemoryLimit(const std::string& args, size_t addressSpaceBytes,
                                       size_t& peakBytes) {
    RunResult r;
    int out[2];
    if (pipe(out) != 0) return r;
    const std::string cmd = "exec " + Launcher() + "'" + kBinary + "' " + args;
    const pid_t child = fork();
    if (child < 0) return r;
    if (child == 0) {
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        close(out[1]);
#if !defined(__SANITIZE_ADDRESS__) && !defined(TW_TARGET_EMULATOR)
        const rlimit limit{addressSpaceBytes, addressSpaceBytes};
        setrlimit(RLIMIT_AS, &limit);
#else
        (void)addressSpaceBytes;
#endif
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::array<char, 4096> buf{};
    ssize_t n;
    while ((n = read(out[0], buf.data(), buf.size())) > 0)
        r.output.append(buf.data(), static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return r;
    peakBytes = static_cast<size_t>(usage.ru_maxrss) * 1024;  // reported in kilobytes
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace apptest
