#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Result.h"

// What `bonehold` was asked to do.
struct CommandLine {
    // No window even where a display exists.
    bool headless = false;
    bool help = false;
    // Every analytics event the native stand-in receives goes to <data-dir>/events.jsonl.
    bool recordEvents = false;
    bool debugMenu = false;
    std::string dataDir;
    std::string contentDir;
    std::string deviceFile;
    // The publisher services' build settings (default <content>/publisher.json).
    std::string publisherFile;
    // The native stand-in's answers (default <content>/native.json).
    std::string nativeFile;
    std::string inputFile;
    std::string uiDump;
    std::string audioOut;
    // Where a window run writes its last frame (a path of the user's choosing).
    std::string screenshot;
    int windowWidth = 540;
    int windowHeight = 960;
    // Boots this scene instead of the project's boot scene (the test arenas).
    std::string scene;
    std::optional<double> seconds;
    std::optional<int64_t> frames;
    double frameRate = 60.0;
    std::optional<uint32_t> seed;
    std::optional<double> clock;
    Engine::LogLevel logLevel = Engine::LogLevel::Info;

    // Fails with a message naming the option for an unknown option, a missing or bad value.
    static Engine::Result<CommandLine> Parse(const std::vector<std::string>& args);
    static const char* Usage();
};
