/*
 * Turns the command line into options for RunApp, whose return value is the exit code. A parse
 * error prints the usage to stderr and exits with 2; help exits with 0.
 */
#include <SDL_main.h>  // on Android SDL's activity calls this main, renamed SDL_main

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/AppRunner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = ParseAppOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "tumbleweld: %s\n\n%s", parsed.error.c_str(), AppUsage().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::printf("%s", AppUsage().c_str());
        return 0;
    }
    return RunApp(parsed.options);
}
