/*
 * Checks the wall clock that is fixed by one device reading and then advanced by rounded real
 * time, and the level clock that adds up frame times while it is allowed to. Both keep static
 * state, so engine time and game time are reset around each test.
 */
#include "game/foundation/core/GameTime.h"

#include "engine/time/Time.h"

#include <gtest/gtest.h>

namespace {

class GameTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Time::ResetForTests();
        GameTime::ResetForTests();
    }
    void TearDown() override {
        Engine::Time::ResetForTests();
        GameTime::ResetForTests();
    }
    static int64_t NowAt(double realtime) {
        Engine::Time::SetRealtimeSinceStartup(realtime);
        return GameTime::Now();
    }
};

TEST_F(GameTimeTest, NowFollowsTheRoundedRealTimeFromOneReadingOfTheDeviceClock) {
    Engine::Time::SetDeviceClockUnix(1'700'000'000.2); // it runs on with real time
    const int64_t start =
        1'700'000'000; // 1'700'000'000.6 with its fraction dropped; real time 0.4 rounds to 0
    EXPECT_EQ(NowAt(0.4), start);

    // A later change of the device clock does not move Now.
    Engine::Time::SetDeviceClockUnix(1'800'000'000.0);
    struct Case {
        double realtime;
        int64_t expected;
    };
    // Halves round to the even second: 2.5 gives 2 but 3.5 gives 4.
    const Case cases[] = {{2.4, start + 2}, {2.5, start + 2}, {2.6, start + 3}, {3.5, start + 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.realtime);
        EXPECT_EQ(NowAt(c.realtime), c.expected);
        EXPECT_EQ(GameTime::Now(), c.expected) << "twice in one frame";
    }
}

TEST_F(GameTimeTest, NowAtRealTimeZeroIsTheDeviceTimeNotZero) {
    // Real time 0 is a valid first reading and must not be mistaken for a clock that has not been
    // read.
    Engine::Time::SetDeviceClockUnix(1'700'000'123.0);
    EXPECT_EQ(NowAt(0.0), 1'700'000'123);
}

TEST_F(GameTimeTest, TheLevelClockAdvancesOnlyWhileItMay) {
    EXPECT_TRUE(GameTime::ProgressTime(0.5f));
    EXPECT_FLOAT_EQ(GameTime::TimePassed(), 0.5f);

    GameTime::ResetTimeProgress();
    EXPECT_EQ(GameTime::TimePassed(), 0.0f);
    // Resetting also blocks the clock: ProgressTime returns false and adds nothing until
    // canProgressTime is set again.
    EXPECT_FALSE(GameTime::ProgressTime(0.016f));
    EXPECT_EQ(GameTime::TimePassed(), 0.0f);

    GameTime::canProgressTime = true;
    EXPECT_TRUE(GameTime::ProgressTime(0.25f));
    EXPECT_FLOAT_EQ(GameTime::TimePassed(), 0.25f);
}

} // namespace
