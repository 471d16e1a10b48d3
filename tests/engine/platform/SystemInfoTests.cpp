/*
 * Checks how device properties are read from a JSON profile, how bad profiles are reported and how
 * the device id is made and kept. LoadProfile reads a file and changes what the SystemInfo getters
 * return, while ParseProfile works on text in memory and hands back a result. The device id lives
 * in a file in the persistent data folder, which the fixture points at a temporary directory.
 * SystemInfo and Application keep global state, so the fixture resets both around each test.
 */
#include "engine/platform/SystemInfo.h"

#include "engine/core/Log.h"
#include "tests/support/CapturedLog.h"
#include "engine/platform/Application.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <memory>
#include <set>

using Engine::NetworkReachability;
using Engine::SystemInfo;
using Engine::SystemLanguage;

namespace {

class SystemInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::ResetForTests();
        SystemInfo::ResetForTests();
        // Has to follow the reset of Application and come before a test asks for the device id, so
        // that the id file lands in the temporary folder.
        Engine::Application::SetPersistentDataPath(dir.str());
    }
    void TearDown() override {
        SystemInfo::ResetForTests();
        Engine::Application::ResetForTests();
    }
    TestSupport::CapturedLog captured;
    // Initialized from the member above, so the order of these two declarations matters.
    std::shared_ptr<Engine::MemorySink> sink = captured.sink;
    TempDir dir;
};

// A complete valid profile, also used as the base for the broken ones. The member "extra" shows
// that unknown names are accepted here.
constexpr const char* kTablet = R"({
  "deviceModel": "Tab S7", "operatingSystem": "Android OS 12 / API-31",
  "systemMemorySize": 6144, "graphicsMemorySize": 2048, "graphicsDeviceName": "Adreno 650",
  "systemLanguage": "German", "isTablet": true, "internetReachability": "ReachableViaCarrierDataNetwork",
  "extra": "ignored" })";

TEST_F(SystemInfoTest, ReadsTheShippedProfile) {
    // The profile is looked up from the source folder named by the environment, or from the
    // working directory if the variable is not set.
    const char* env = std::getenv("BONEHOLD_SOURCE_DIR");
    std::string path = std::string(env ? env : ".") + "/content/device.json";
    auto loaded = SystemInfo::LoadProfile(path);
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(SystemInfo::systemMemorySize(), 4096);
    EXPECT_EQ(SystemInfo::graphicsDeviceName(), "Mali-G52");
    EXPECT_EQ(SystemInfo::systemLanguage(), SystemLanguage::English);
    EXPECT_FALSE(SystemInfo::isTablet());
    EXPECT_EQ(SystemInfo::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(SystemInfoTest, ReadsAProfileFile) {
    std::ofstream(dir.path() / "tablet.json") << kTablet;
    auto loaded = SystemInfo::LoadProfile((dir.path() / "tablet.json").string());
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(SystemInfo::deviceModel(), "Tab S7");
    EXPECT_EQ(SystemInfo::operatingSystem(), "Android OS 12 / API-31");
    EXPECT_EQ(SystemInfo::systemMemorySize(), 6144);
    EXPECT_EQ(SystemInfo::graphicsMemorySize(), 2048);
    EXPECT_EQ(SystemInfo::graphicsDeviceName(), "Adreno 650");
    EXPECT_EQ(SystemInfo::systemLanguage(), SystemLanguage::German);
    EXPECT_TRUE(SystemInfo::isTablet());
    EXPECT_EQ(SystemInfo::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
}

TEST_F(SystemInfoTest, ReachabilityIsSwitchableAtRunTime) {
    SystemInfo::SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(SystemInfo::internetReachability(), NetworkReachability::NotReachable);
    SystemInfo::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(SystemInfo::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(SystemInfoTest, LanguageValuesMatchTheOriginal) {
    // Pins the numbers behind the names, so a reordering that renumbers English or Unknown fails
    // here.
    EXPECT_EQ(static_cast<int>(SystemLanguage::English), 10);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Unknown), 42);
    SystemLanguage out{};
    ASSERT_TRUE(Engine::ParseSystemLanguage("ChineseSimplified", out));
    EXPECT_EQ(out, SystemLanguage::ChineseSimplified);
    EXPECT_EQ(Engine::ToString(SystemLanguage::Russian), "Russian");
    EXPECT_FALSE(Engine::ParseSystemLanguage("Klingon", out));
}

TEST_F(SystemInfoTest, AMissingProfileFileGivesAClearError) {
    std::string path = (dir.path() / "none.json").string();
    auto loaded = SystemInfo::LoadProfile(path);
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.error().find(path), std::string::npos);
    EXPECT_NE(loaded.error().find("cannot open"), std::string::npos);
    // A failed load must not leave the properties half changed or empty.
    EXPECT_EQ(SystemInfo::systemMemorySize(), 4096) << "the default profile stays";
}

// Describes one edit to the valid profile and a piece of the error it must cause.
struct BadProfile {
    const char* name;
    const char* key;
    const char* value;  // nullptr removes the key
    const char* error;
};

// Lets the test framework print a case by its name in failure messages instead of dumping its
// bytes.
std::ostream& operator<<(std::ostream& out, const BadProfile& c) {
    return out << c.name;
}

class SystemInfoBadProfile : public ::testing::TestWithParam<BadProfile> {};

TEST_P(SystemInfoBadProfile, GivesAClearError) {
    std::string text = kTablet;
    const BadProfile& c = GetParam();
    // The quotes and the colon make the search hit the member name and not the same word inside a
    // value.
    std::string needle = std::string("\"") + c.key + "\":";
    size_t at = text.find(needle);
    ASSERT_NE(at, std::string::npos);
    // The old value ends at the next comma or closing brace. This works as long as the values
    // being replaced contain neither.
    size_t end = text.find_first_of(",}", at);
    // A missing member is simulated by swapping in an unknown one, which keeps the commas and thus
    // the JSON valid. For a new value, "systemMemorySize": 6144 becomes "systemMemorySize": 1.5.
    std::string replacement = c.value ? needle + " " + c.value : std::string("\"removed\": 0");
    text.replace(at, end - at, replacement);
    auto profile = SystemInfo::ParseProfile(text, "device.json");
    ASSERT_FALSE(profile);
    EXPECT_NE(profile.error().find("device.json"), std::string::npos) << profile.error();
    EXPECT_NE(profile.error().find(c.error), std::string::npos) << profile.error();
}

// Text, a negative number and a fraction share one message, because a size must be a whole number
// of megabytes. The last case expects an accepted name in the message for an unknown one.
INSTANTIATE_TEST_SUITE_P(
    Cases, SystemInfoBadProfile,
    ::testing::Values(BadProfile{"MissingModel", "deviceModel", nullptr, "missing \"deviceModel\""},
                      BadProfile{"MemoryAsText", "systemMemorySize", "\"4 GB\"", "whole number of megabytes"},
                      BadProfile{"NegativeMemory", "graphicsMemorySize", "-1", "whole number of megabytes"},
                      BadProfile{"FractionalMemory", "systemMemorySize", "1.5", "whole number of megabytes"},
                      BadProfile{"UnknownLanguage", "systemLanguage", "\"Klingon\"", "unknown language"},
                      BadProfile{"TabletAsNumber", "isTablet", "1", "must be true or false"},
                      BadProfile{"BadReachability", "internetReachability", "true", "must be a string"},
                      BadProfile{"UnknownReachability", "internetReachability", "\"Wifi\"", "NotReachable"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SystemInfoParse, InvalidJsonGivesAClearError) {
    // The text breaks off after the colon. The second argument labels the error and is not opened
    // as a file.
    auto profile = SystemInfo::ParseProfile("{ \"deviceModel\": ", "content/device.json");
    ASSERT_FALSE(profile);
    EXPECT_EQ(profile.error(), "content/device.json: not valid JSON");
}

TEST_F(SystemInfoTest, DeviceIdIsAUuidV4KeptInTheDataFolder) {
    const std::string& id = SystemInfo::deviceUniqueIdentifier();
    ASSERT_TRUE(SystemInfo::IsUuid(id)) << id;
    // In the 8-4-4-4-12 layout, index 14 starts the third group and holds the version. Index 19
    // starts the fourth, where the variant bits allow 8, 9, a or b.
    EXPECT_EQ(id[14], '4');
    EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos);
    std::ifstream in(dir.path() / "device-id");
    std::string stored;
    in >> stored;
    EXPECT_EQ(stored, id);
}

TEST_F(SystemInfoTest, DeviceIdIsStableAcrossTwoOpens) {
    std::string first = SystemInfo::deviceUniqueIdentifier();
    // Forgets the id held in memory but leaves the data folder set, so the second id has to come
    // from the file.
    SystemInfo::ResetForTests();
    std::string second = SystemInfo::deviceUniqueIdentifier();
    EXPECT_EQ(first, second);
    // Another data folder is another install.
    TempDir other;
    // The reset is needed here as well, or the id already in memory could hide the change of
    // folder.
    SystemInfo::ResetForTests();
    Engine::Application::SetPersistentDataPath(other.str());
    EXPECT_NE(SystemInfo::deviceUniqueIdentifier(), first);
}

TEST_F(SystemInfoTest, AMalformedDeviceIdFileIsReplaced) {
    std::ofstream(dir.path() / "device-id") << "not-a-uuid";
    std::string id = SystemInfo::deviceUniqueIdentifier();
    EXPECT_TRUE(SystemInfo::IsUuid(id));
    EXPECT_TRUE(sink->Contains("malformed"));
    // Getting the same id after a reset proves that the replacement was written to the file, not
    // just returned once.
    SystemInfo::ResetForTests();
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);
}

TEST(SystemInfoUuid, FreshUuidsDiffer) {
    std::set<std::string> ids;
    // A set drops duplicates, so a size of 100 means that no two ids were equal.
    for (int n = 0; n < 100; ++n) ids.insert(SystemInfo::NewUuid());
    EXPECT_EQ(ids.size(), 100u);
}

}  // namespace
