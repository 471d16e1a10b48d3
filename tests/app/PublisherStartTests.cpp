/*
 * Starts the game in a separate process and checks its start-up from outside, by the exit code,
 * the log and what is left in the data folder. One test starts the game three times on the same
 * folder and follows the start count and the device id through the runs, deleting part of the data
 * before the last. The others hand the game a settings file written for the case and expect a
 * certain exit code and message. Such files lie beside the data folder, not in it.
 */
#include <gtest/gtest.h>

#include "tests/app/GameProcess.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::RunGameProcess;
using TestSupport::ReadText;
using TestSupport::RunResult;

struct Stored {
    int startCount = 0;
    int installTime = 0;
    std::string deviceId;
};

Stored ReadStore(const fs::path& dir) {
    Engine::PlayerPrefs::Open(dir.string());
    // The braces fill the members in the order they are declared, so the three reads must keep
    // that order.
    Stored s{Engine::PlayerPrefs::GetInt("halvane_game_start_count"),
             Engine::PlayerPrefs::GetInt("halvane_init_install_time"),
             Engine::PlayerPrefs::GetString("halvane_deviceId")};
    Engine::PlayerPrefs::Close();
    return s;
}

class PublisherStart : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("bonehold-publisher-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    RunResult Run(const std::string& extra = "") {
        // The clock is fixed because the first test expects this very number back as the install
        // time.
        return RunGameProcess("--headless --seconds 5 --seed 1 --clock 1767000000 --data-dir " + (dir / "data").string() +
                              " " + extra);
    }
    fs::path Write(const std::string& name, const std::string& text) {
        // The unnamed stream is closed at the end of the statement, so the text is in the file
        // before the game is given its path.
        std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << text;
        return dir / name;
    }
    fs::path dir;
};

TEST_F(PublisherStart, AnEmptyDataFolderCountsStartsKeepsTheDeviceIdAndTakesItBackFromTheSettingsFile) {
    const RunResult first = Run("--log-level debug");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_NE(first.output.find("in scene \"__BaseScene\""), std::string::npos) << first.output;
    const fs::path data = dir / "data";
    // The file may end in a line break, which is not part of the id and would spoil the length
    // check and the comparisons below.
    std::string deviceId = ReadText(data / "device-id");
    while (!deviceId.empty() && (deviceId.back() == '\n' || deviceId.back() == '\r')) deviceId.pop_back();
    ASSERT_EQ(deviceId.size(), 36u);
    Stored stored = ReadStore(data);
    EXPECT_EQ(stored.startCount, 1);
    EXPECT_EQ(stored.installTime, 1767000000);
    EXPECT_EQ(stored.deviceId, deviceId);
    // The pattern begins with the opening brace, so deviceId must be the first member and written
    // without spaces; what follows it is left open.
    EXPECT_NE(ReadText(data / "HalvaneSettings.json").find("{\"deviceId\":\"" + deviceId + "\""), std::string::npos);

    // The native calls in start-up order, without the token or any id.
    const std::vector<std::string> lines = {
        "Native: com.Halvane.CrashPushWrapper.WrapperNotifications()",
        "Native: com.Halvane.HalvaneJava.getInstallStore()",
        "Native: com.Halvane.HalvaneJava.ShowGoogleCMPPopup()",
        "Native: [Halvane].GooleCMPCallback(\"Done\")",
        "Native: com.Halvane.HalvaneJava.determineAdvertisingInfo()",
        "Native: com.Halvane.HalvaneJava.CheckIdfa()",
        "Native: com.Halvane.HalvaneJava.IDFA()",
        "Native: com.Halvane.CrashPushWrapper.CrashReportCustomKey(\"app_init\", \"\")",
        "Native: com.Halvane.CrashPushWrapper.CrashReportCustomKey(\"remote_config_init\", \"\")",
        "Native: com.Halvane.HalvaneJava.Init(<secret, 36 chars>, ",
        "Native: com.Halvane.HalvaneJava.getSessionId()",
        "Native: com.Halvane.CrashPushWrapper.CrashReportCustomKey(\"adjust_init\", \"\")",
        "Native: com.Halvane.CrashPushWrapper.CrashReportCustomKey(\"app_start\", \"\")",
        "Native: com.Halvane.CrashPushWrapper.WrapperPushToken()",
    };
    // Each search begins at the previous match, so the calls must appear in this order while other
    // lines may stand between them. Starting at the match and not after it is enough, because no
    // entry repeats another.
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t found = first.output.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << first.output;
        at = found;
    }
    // The token and the advertising id are read from the content folder, not written out here, so
    // the check follows when those files change.
    const std::string token =
        nlohmann::json::parse(ReadText(fs::path(BONEHOLD_CONTENT) / "publisher.json")).at("appToken");
    const std::string idfa =
        nlohmann::json::parse(ReadText(fs::path(BONEHOLD_CONTENT) / "native.json")).at("advertisingId").at("id");
    // The debug log lists the native calls with their arguments, so a value passed on unmasked
    // would be found here.
    EXPECT_EQ(first.output.find(token), std::string::npos);
    EXPECT_EQ(first.output.find(deviceId), std::string::npos);
    EXPECT_EQ(first.output.find(idfa), std::string::npos);

    const RunResult second = Run();
    ASSERT_EQ(second.exitCode, 0) << second.output;
    stored = ReadStore(data);
    // The second start used the same folder, so the count goes from 1 to 2 while the device id
    // stays.
    EXPECT_EQ(stored.startCount, 2);
    EXPECT_EQ(stored.deviceId, deviceId);

    // The store and the id file both go, which leaves the settings file as the one place checked
    // above that still holds the id. The third start must therefore take the id from there and not
    // make a new one.
    fs::remove(data / "prefs.sqlite3");
    fs::remove(data / "device-id");
    const RunResult third = Run();
    ASSERT_EQ(third.exitCode, 0) << third.output;
    EXPECT_EQ(ReadStore(data).deviceId, deviceId);
}

TEST_F(PublisherStart, AnUnknownNativeSettingFailsStartUpNamingItsPointer) {
    const fs::path native = Write("native.json", R"({"consent": {"status": "Done", "afterFrame": 2}})");
    const RunResult run = Run("--native " + native.string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // The message has to carry the file's path and the place of the member within it, so that a
    // user with several settings files can find the entry.
    EXPECT_NE(run.output.find(native.string() + ": /consent/afterFrame: unknown member"), std::string::npos)
        << run.output;
}

TEST_F(PublisherStart, AWrongPublisherSettingFailsStartUpNamingItsPointer) {
    const fs::path publisher =
        Write("publisher.json", R"({"gameId": "not-hex", "appToken": "2e8b4c1a-9f3d-4a7e-b5c2-6d1f8e3a9b47"})");
    const RunResult run = Run("--publisher " + publisher.string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // The pattern ends before the reason, so its wording may change without breaking the test.
    EXPECT_NE(run.output.find(publisher.string() + ": /gameId: "), std::string::npos) << run.output;
}

TEST_F(PublisherStart, AConsentThatNeverSaysDoneHoldsTheRunInTheBootScene) {
    // The status differs from the accepted "Done" in the case of one letter, so this also holds
    // the comparison to exact spelling.
    const fs::path native = Write("native.json", R"({"consent": {"status": "done"}})");
    const RunResult run = Run("--native " + native.string());
    // Waiting for consent is not a failure: the run uses up its seconds and ends normally.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("in scene \"Boot\""), std::string::npos) << run.output;
}

TEST_F(PublisherStart, ANativeFailureDuringStartUpEndsAHeadlessRunAsStartUpFailed) {
    // The call made to fail is the first of the start-up order listed in the test above.
    const fs::path native =
        Write("native.json", R"({"failing": ["com.Halvane.CrashPushWrapper.WrapperNotifications"]})");
    const RunResult run = Run("--native " + native.string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("bonehold: start-up failed"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("WrapperNotifications"), std::string::npos) << run.output;
}

}  // namespace
