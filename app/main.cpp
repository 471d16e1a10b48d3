/*
 * Parses the arguments, runs the game and returns its exit code: 2 for bad arguments, 1 for an
 * escaped exception.
 */
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"

int main(int argc, char** argv) {
    // Skips argv[0], the program's name, which Parse would reject as unknown.
    std::vector<std::string> args(argv + 1, argv + argc);
    auto options = CommandLine::Parse(args);
    if (!options) {
        std::fprintf(stderr, "bonehold: %s\n%s", options.error().c_str(), CommandLine::Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    try {
        return RunGame(*options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bonehold: crashed: %s\n", e.what());
        return 1;
    }
}
