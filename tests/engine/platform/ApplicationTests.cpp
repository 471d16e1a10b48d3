/*
 * Tests the process-wide application state: project facts read from JSON, the quit flag, data
 * paths, device facts and the opening of web addresses. ParseProject works on text alone and
 * returns the facts or an error, while LoadProject reads project.json from a folder and makes its
 * facts current. The state is static, so the fixture resets it around each test that changes it.
 * Parameterised suites hold the bad project texts and the addresses, one named case per rule.
 */
#include "engine/platform/Application.h"

#include "engine/platform/SystemInfo.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/CapturedLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

using Engine::Application;

namespace {

// Application and SystemInfo are reset on both sides, so a test neither inherits state from an
// earlier one nor leaves its own behind.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::ResetForTests();
        Engine::SystemInfo::ResetForTests();
    }
    void TearDown() override {
        Application::ResetForTests();
        Engine::SystemInfo::ResetForTests();
    }
    TempDir dir;
};

// Without the variable the path is relative, so the test then has to run from the source root.
std::string SourceDir() {
    const char* env = std::getenv("BONEHOLD_SOURCE_DIR");
    return env ? env : ".";
}

// Reads the real content folder, so changing the name, identifier or platform there must be
// matched here. The version is only required to be non-empty and can change freely.
TEST_F(ApplicationTest, ReadsTheShippedProjectFile) {
    std::string content = SourceDir() + "/content";
    auto loaded = Application::LoadProject(content);
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(Application::productName(), "Bonehold");
    EXPECT_EQ(Application::identifier(), "com.bonehold.game");
    EXPECT_FALSE(Application::version().empty());
    EXPECT_EQ(Application::platform(), "Android");
    EXPECT_EQ(Application::dataPath(), content);
    EXPECT_FALSE(Application::isEditor());
}

// The unknown key holds a nested object, which must be skipped whole. An optional key that is
// absent, here companyName, comes back as an empty string and not as an error.
TEST_F(ApplicationTest, IgnoresUnknownKeysAndTakesOptionalOnes) {
    auto info = Application::ParseProject(
        R"({"productName":"P","identifier":"com.x.y","version":"1.2.3","platform":"iOS","bootScene":"Menu",
            "somebodyElse":{"a":[1,2]}})",
        "project.json");
    ASSERT_TRUE(info) << info.error();
    EXPECT_EQ(info->identifier, "com.x.y");
    EXPECT_EQ(info->version, "1.2.3");
    EXPECT_EQ(info->platform, "iOS");
    EXPECT_EQ(info->bootScene, "Menu");
    EXPECT_EQ(info->companyName, "");
}

// The error field is a fragment that the message must contain, not the full message. The name
// becomes part of the test name, so it may hold only letters and digits.
struct BadProject {
    const char* name;
    const char* text;
    const char* error;
};

// GoogleTest prints a parameter through this operator; without it a failure would show the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& out, const BadProject& c) {
    return out << c.name;
}

class ApplicationBadProject : public ::testing::TestWithParam<BadProject> {};

TEST_P(ApplicationBadProject, GivesAClearError) {
    auto info = Application::ParseProject(GetParam().text, "content/project.json");
    ASSERT_FALSE(info);
    // ParseProject opens no file: its second argument is a label, and the message must repeat it
    // so that the reader knows which file to mend.
    EXPECT_NE(info.error().find("content/project.json"), std::string::npos) << info.error();
    EXPECT_NE(info.error().find(GetParam().error), std::string::npos) << info.error();
}

// The last three cases keep the other required keys valid, so the error can only come from the
// version or identifier under test.
INSTANTIATE_TEST_SUITE_P(
    Cases, ApplicationBadProject,
    ::testing::Values(BadProject{"NotJson", "{ nope", "not valid JSON"},
                      BadProject{"NotAnObject", "[1]", "must be an object"},
                      BadProject{"MissingVersion", R"({"productName":"P","identifier":"i","platform":"A"})",
                                 "missing \"version\""},
                      BadProject{"NumberVersion",
                                 R"({"productName":"P","identifier":"i","version":1,"platform":"A"})",
                                 "\"version\" must be a string"},
                      BadProject{"EmptyIdentifier",
                                 R"({"productName":"P","identifier":"","version":"1","platform":"A"})",
                                 "\"identifier\" must not be empty"}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers two failures in turn: a folder with no project file, then a file cut off in the middle of
// an object.
TEST_F(ApplicationTest, AMissingOrBrokenProjectFileFailsAndChangesNothing) {
    auto missing = Application::LoadProject(dir.str());
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("project.json"), std::string::npos);
    EXPECT_NE(missing.error().find("cannot open"), std::string::npos);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadProject reads it.
    std::ofstream(dir.path() / "project.json") << "{\"productName\": ";
    auto broken = Application::LoadProject(dir.str());
    ASSERT_FALSE(broken);
    EXPECT_NE(broken.error().find("not valid JSON"), std::string::npos);
    // This is the identifier that holds after a reset, with no project loaded. The empty dataPath
    // shows that the failed loads did not record their folder either.
    EXPECT_EQ(Application::identifier(), "com.bonehold.game");
    EXPECT_EQ(Application::dataPath(), "");
}

TEST_F(ApplicationTest, QuitSetsTheRequestFlag) {
    EXPECT_FALSE(Application::IsQuitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::IsQuitRequested());
    Application::ResetForTests();
    EXPECT_FALSE(Application::IsQuitRequested());
}

TEST_F(ApplicationTest, KeepsThePersistentDataPath) {
    Application::SetPersistentDataPath(dir.str());
    EXPECT_EQ(Application::persistentDataPath(), dir.str());
}

TEST_F(ApplicationTest, DefaultDataPathFollowsXdg) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied because the pointer from getenv may no longer be valid once setenv changes the
    // variable.
    std::string saved = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-here", 1);
    EXPECT_EQ(Application::DefaultPersistentDataPath(), "/tmp/xdg-here/bonehold");
    unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // The fallback is built from HOME, so it is checked only where HOME is set and not empty.
    if (home && *home) {
        EXPECT_EQ(Application::DefaultPersistentDataPath(), std::string(home) + "/.local/share/bonehold");
    }
    // If the variable was unset at the start, the unsetenv above has already restored that state.
    if (oldXdg) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

TEST_F(ApplicationTest, ForwardsDeviceFactsTheOriginalKeepsOnApplication) {
    EXPECT_EQ(Application::systemLanguage(), Engine::SystemLanguage::English);
    // Set through SystemInfo and read through Application, which must forward the value and not
    // keep a copy of its own.
    Engine::SystemInfo::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    EXPECT_EQ(Application::internetReachability(), Engine::NetworkReachability::NotReachable);
}

// The opened field is both the expected return value and whether the address is recorded; logged
// is text that the log must contain.
struct UrlCase {
    const char* name;
    const char* url;
    bool opened;
    const char* logged;
};

const UrlCase UrlCases[] = {
    {"Https", "https://bonehold.example/terms", true, "Open URL: https://bonehold.example/terms"},
    {"HttpUpperCaseScheme", "HTTP://bonehold.example/a", true, "Open URL: HTTP://bonehold.example/a"},
    {"QueryAndUserInfoNotLogged", "https://user:pw@bonehold.example/p?token=s3cret", true,
     "Open URL: https://bonehold.example/p"},
    {"File", "file:///secret.txt", false, "Refused to open an address that is not http or https"},
    {"Javascript", "javascript:alert(1)", false, "Refused to open an address that is not http or https"},
    {"NoHost", "https:///path", false, "Refused to open an address that is not http or https"},
    {"ShellText", "https://bonehold.example/ ; rm -rf ~", false,
     "Refused to open an address that is not http or https"},
    {"NewLine", "https://bonehold.example/\nsecond", false, "Refused to open an address that is not http or https"},
};

// Uses WithParamInterface because ApplicationTest already derives from Test; TestWithParam would
// bring in a second Test base.
class ApplicationOpenUrl : public ApplicationTest, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(ApplicationOpenUrl, KeepsOnlyWebAddressesAndLogsThemRedacted) {
    TestSupport::CapturedLog log;
    EXPECT_EQ(Application::OpenURL(GetParam().url), GetParam().opened);
    // The recorded address is complete, including user info and query; only the logged form is cut
    // down.
    if (GetParam().opened) EXPECT_EQ(Application::openedUrls(), std::vector<std::string>{GetParam().url});
    else EXPECT_TRUE(Application::openedUrls().empty());
    EXPECT_TRUE(log.sink->Contains(GetParam().logged));
    EXPECT_FALSE(log.sink->Contains("s3cret"));
    EXPECT_FALSE(log.sink->Contains("pw@"));
}

INSTANTIATE_TEST_SUITE_P(Urls, ApplicationOpenUrl, ::testing::ValuesIn(UrlCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
