/*
 * Gives publisher tests a known starting state and a way to run the services' start-up frame by
 * frame. SetUp resets the statics first and only then sets the paths, clock, native answers and
 * settings, because a later reset would undo them. TearDown resets again, so nothing leaks into
 * the next test, and deletes the folder. A test changes answers or writes files before
 * StartAndWait, which calls Init and steps the world.
 */
#pragma once

#include "engine/platform/Application.h"
#include "engine/platform/DataFiles.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SystemInfo.h"
#include "engine/time/Time.h"
#include "game/publisher/HalvaneConfig.h"
#include "game/publisher/HalvaneLocalization.h"
#include "game/publisher/HalvaneManager.h"
#include "game/publisher/HalvaneRemoteConfig.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace PublisherTest {

inline const std::string GameId = "0123456789abcdef0123456789abcdef";
inline const std::string Token = "0b6f2c1e-7d3a-4e59-9c8b-2a1f6e4d3c7b";
inline constexpr double Clock = 1767000000.0;

// The build settings of the tests: no backend.
inline HalvaneSpace::PublisherSettings Settings() {
    HalvaneSpace::PublisherSettings s;
    s.gameId = GameId;
    s.appToken = Token;
    return s;
}

// A headless world with an in-memory store, a fresh data folder and the services' statics reset;
// the native stand-in answers with its defaults, seed 1.
class PublisherFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable string.
        std::string pattern = "/tmp/bonehold-publisher-XXXXXX";
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        dataDir = pattern;
        ResetStatics();
        Engine::PlayerPrefs::ResetForTests();
        Engine::Application::SetPersistentDataPath(dataDir.string());
        Engine::Time::SetDeviceClockUnix(Clock);
        Engine::NativeBridge::Configure(native, 1);
        HalvaneSpace::HalvaneConfig::Configure(Settings());
    }
    void TearDown() override {
        ResetStatics();
        Engine::PlayerPrefs::ResetForTests();
        std::error_code ec;
        // The error_code overload keeps a failed delete from throwing out of TearDown.
        std::filesystem::remove_all(dataDir, ec);
    }
    static void ResetStatics() {
        HalvaneSpace::HalvaneManager::ResetForTests();
        HalvaneSpace::HalvaneRemoteConfig::ResetForTests();
        HalvaneSpace::HalvaneConfig::ResetForTests();
        HalvaneSpace::HalvaneLocalization::ResetForTests();
        Engine::NativeBridge::ResetForTests();
        Engine::DataFiles::ResetForTests();
        Engine::SystemInfo::ResetForTests();
        Engine::Application::ResetForTests();
    }
    // Answers for the stand-in; call before Start.
    void Answer(const Engine::NativeSettings& settings) {
        // The copy in native lets a derived fixture change single fields and pass the whole record
        // again.
        native = settings;
        Engine::NativeBridge::Configure(native, 1);
    }

    // Init, then frames until `initialized` (at most `limit`); returns the frame it rose in, or -1.
    int64_t StartAndWait(int limit = 120) {
        HalvaneSpace::HalvaneManager::Init();
        // The flag is tested before each step, so no frame runs if Init has already raised it.
        // Frame 0 would be a valid result, hence -1 for failure and the callers' check for at
        // least 0.
        for (int i = 0; i < limit && !HalvaneSpace::HalvaneManager::initialized; ++i) h.Step();
        return HalvaneSpace::HalvaneManager::initialized ? Engine::Time::frameCount() : -1;
    }

    // A missing file reads as empty text, the same as an empty one.
    std::string ReadFile(const std::string& name) const {
        std::ifstream in(dataDir / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void WriteFile(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of the statement, so the text is written out
        // before the code under test opens the file.
        std::ofstream(dataDir / name, std::ios::binary | std::ios::trunc) << text;
    }

    TestSupport::HeadlessWorld h;
    std::filesystem::path dataDir;
    Engine::NativeSettings native;
};

}  // namespace PublisherTest
