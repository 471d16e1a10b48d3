/*
 * Checks the file names built from a Unix time or a screen size, and the two tools that pass such
 * names to the engine's capture backend. Name tests fix the process's time zone while they run,
 * because the names use local time. Tool tests clear the static preferences, screen and backend on
 * both sides of each test, then either leave the backend null or install a lambda that records the
 * paths it is given.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/ScreenCapture.h"
#include "engine/time/Time.h"
#include "game/devtools/Screenshot.h"
#include "game/devtools/ScreenshotCapture.h"
#include "game/devtools/ScreenshotNames.h"
#include "tests/support/HeadlessWorld.h"

namespace {

// 2025-01-27 20:30:05 UTC, which is 21:30:05 one hour east.
constexpr double kEveningUnix = 1738009805.0;

// The local zone one hour east of UTC for one test.
class OneHourEast {
public:
    // A POSIX TZ value counts hours west of UTC, so -1 means one hour east. The C library takes up
    // the new value at tzset.
    OneHourEast() {
        // The old value is copied into a string because setenv may invalidate the pointer that
        // getenv returned.
        if (const char* tz = std::getenv("TZ")) _previous = tz;
        setenv("TZ", "XET-1", 1);
        tzset();
    }
    ~OneHourEast() {
        // An unset TZ is restored by unsetting it, since an empty value does not mean the same as
        // none.
        if (_previous) setenv("TZ", _previous->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> _previous;
};

TEST(ScreenshotNames, UseTheLocalTimeOfTheDeviceClock) {
    OneHourEast zone;
    // The simple name uses a 12-hour clock without a day-half mark, so 21:30:05 is written 093005;
    // the capture name keeps 21.
    EXPECT_EQ(ScreenshotNames::Simple(kEveningUnix), "Screenshots/SS_20250127093005.png");
    EXPECT_EQ(ScreenshotNames::Capture(kEveningUnix), "Screenshots/Screenshot_01-27-2025_21-30-05.png");
}

TEST(ScreenshotNames, TheSimpleNameWritesMiddayAndMidnightAsTwelve) {
    OneHourEast zone;
    // 11:00:00 and 23:00:00 UTC.
    EXPECT_EQ(ScreenshotNames::Simple(kEveningUnix - 9 * 3600 - 1805), "Screenshots/SS_20250127120000.png");
    // 1805 s is 30 minutes 5 seconds, which takes 20:30:05 back to 20:00:00. Three hours later it
    // is 23:00 UTC, midnight in the local zone, so the date moves on to the 28th.
    EXPECT_EQ(ScreenshotNames::Simple(kEveningUnix + 3 * 3600 - 1805), "Screenshots/SS_20250128120000.png");
}

struct SuffixCase {
    const char* name;
    int width;
    int height;
    const char* suffix;
};

// The last row swaps the tablet's sides and gets no suffix: width and height must match in that
// order.
const SuffixCase kSuffixes[] = {
    {"LargeTablet", 2048, 2732, "1"}, {"TallPhone", 1242, 2688, "2"}, {"Phone", 1242, 2208, "3"},
    {"Other", 1080, 1920, ""},        {"Turned", 2732, 2048, ""},
};

class ScreenshotSuffixes : public ::testing::TestWithParam<SuffixCase> {};

TEST_P(ScreenshotSuffixes, NameTheThreeStoreSizes) {
    EXPECT_EQ(ScreenshotNames::SizeSuffix(GetParam().width, GetParam().height), GetParam().suffix);
}

// GoogleTest allows only letters, digits and underscores in these names and needs them unique,
// which binds the name column above.
INSTANTIATE_TEST_SUITE_P(Screenshot, ScreenshotSuffixes, ::testing::ValuesIn(kSuffixes),
                         [](const auto& info) { return std::string(info.param.name); });

class ScreenshotToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::PlayerPrefs::ResetForTests();
        // Keeps the preferences in memory, so the shot counter is not written to stored settings.
        Engine::PlayerPrefs::OpenInMemory();
        Engine::Screen::ResetForTests();
        Engine::ScreenCapture::SetBackend(nullptr);
    }
    void TearDown() override {
        Engine::ScreenCapture::SetBackend(nullptr);
        Engine::Screen::ResetForTests();
        Engine::PlayerPrefs::ResetForTests();
    }

    TestSupport::HeadlessWorld run;
};

TEST_F(ScreenshotToolsTest, HeadlessTheCaptureIsRefusedWithTheEnginesWarning) {
    OneHourEast zone;
    Engine::Time::SetDeviceClockUnix(kEveningUnix);
    auto* tool = run.world.CreateGameObject("Shots")->AddComponent<ScreenshotCapture>();
    // The name comes back even though nothing was captured; the warning is what tells the failure.
    EXPECT_EQ(tool->CaptureScreenshot(), "Screenshots/Screenshot_01-27-2025_21-30-05.png");
    EXPECT_EQ(run.log->Count(Engine::LogType::Warning), 1u);
}

TEST_F(ScreenshotToolsTest, TheCaptureGoesToTheBackendWhenAWindowIsThere) {
    OneHourEast zone;
    Engine::Time::SetDeviceClockUnix(kEveningUnix);
    std::vector<std::string> captured;
    // The lambda refers to a local vector, so the backend must not outlive the test body's use of
    // it; TearDown clears it.
    Engine::ScreenCapture::SetBackend([&captured](const std::string& path, int) {
        captured.push_back(path);
        return true;
    });
    run.world.CreateGameObject("Shots")->AddComponent<ScreenshotCapture>()->CaptureScreenshot();
    EXPECT_EQ(captured, std::vector<std::string>{"Screenshots/Screenshot_01-27-2025_21-30-05.png"});
}

TEST_F(ScreenshotToolsTest, SpaceCountsTheShotAndCapturesUnderTheSizeSuffix) {
    Engine::Screen::SetResolution(1242, 2688);
    Engine::PlayerPrefs::SetInt("screenshtolast", 4);
    std::vector<std::string> captured;
    Engine::ScreenCapture::SetBackend([&captured](const std::string& path, int) {
        captured.push_back(path);
        return true;
    });
    Engine::InputSystem::Current().InjectKeyPress(Engine::KeyCode::Space);
    run.Step();
    Screenshot::UpdateScreenshot();
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("screenshtolast"), 5);
    // The counter goes from 4 to 5 but does not appear in the name, which takes its 2 from the
    // 1242 by 2688 screen.
    EXPECT_EQ(captured, std::vector<std::string>{"SS_2.png"});
}

TEST_F(ScreenshotToolsTest, EscapeTogglesTheTimeScaleBetweenOneAndZero) {
    auto& input = Engine::InputSystem::Current();
    for (float expected : {0.0f, 1.0f}) {
        input.InjectKeyPress(Engine::KeyCode::Escape);
        run.Step();
        Screenshot::UpdateScreenshot();
        EXPECT_EQ(Engine::Time::timeScale(), expected);
        // A further frame separates the two presses, so the second Escape counts as a new one.
        run.Step();
    }
}

} // namespace
