#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace TestSupport {

struct RunResult {
    int exitCode = -1;
    std::string output;
};

// Runs the built game on the source content pack; arguments and the optional command prefix (settings of
// the environment) are fixed strings of the tests, never outside input.
inline RunResult RunGameProcess(const std::string& args, const std::string& prefix = "") {
    std::string command =
        prefix + " " + BONEHOLD_EXE + " --content " + BONEHOLD_CONTENT + " " + args + " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) result.output.append(buffer, n);
    int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// A file the run left behind, whole; empty when it is missing.
inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace TestSupport
