/*
 * These tests raise exceptions at chosen moments of real time and check which reports reach the
 * native bridge, and when. A report goes out at once if no batch was sent shortly before;
 * otherwise it waits in HalvaneDebug's static list and leaves with a later one. The last part
 * checks MakeRecord alone, which needs no services, for the way it shortens long reports.
 */
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "game/publisher/Halvane.h"
#include "game/publisher/HalvaneDebug.h"
#include "game/publisher/HalvaneRemoteConfig.h"
#include "tests/game/publisher/EventRecord.h"
#include "tests/game/publisher/PublisherFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <thread>
#include <vector>

namespace {

using HalvaneSpace::HalvaneDebug;

// Services started; frames of half a second keep real time exact.
class ExceptionReport : public PublisherTest::PublisherFixture {
protected:
    void SetUp() override {
        PublisherFixture::SetUp();
        // Half a second has an exact binary value, so summed frame times hit 6.0 or 11.5 without
        // rounding, and RunTo stops on the intended frame.
        h.frameDelta = 0.5f;
    }
    void Start() { ASSERT_GE(StartAndWait(), 0); }
    void RunTo(double seconds) {
        // The time is absolute, not a span, and a target already passed steps no frame. The frame
        // limit ends the loop if the clock stands still.
        for (int i = 0; i < 1000 && Engine::Time::realtimeSinceStartupAsDouble() < seconds; ++i) h.Step();
    }
    static std::vector<std::string> Reported() {
        std::vector<std::string> out;
        // Reduces each report to its exception text, in the order sent, which is enough to tell
        // the reports apart.
        for (const auto& e : PublisherTest::SentNamed("exception"))
            out.push_back(nlohmann::ordered_json::parse(e.context()).value("exception", std::string()));
        return out;
    }
};

TEST_F(ExceptionReport, TheFirstIsSentAtOnceAndALaterOneWaitsForTheNextBatch) {
    Start();
    RunTo(6.0);
    Halvane::LogException("first", "at a()");
    EXPECT_EQ(Reported(), std::vector<std::string>{"first"});

    RunTo(8.0);
    // Two seconds after the first batch is too soon, so this report stays in the list.
    Halvane::LogException("second", "at b()");
    EXPECT_EQ(Reported(), std::vector<std::string>{"first"});
    ASSERT_EQ(HalvaneDebug::_exceptionList.size(), 1u);

    RunTo(11.5);
    // By now 5.5 seconds have passed since the first batch, so this report goes out at once and
    // takes the waiting one with it, the older first.
    Halvane::LogException("third", "at c()");
    EXPECT_EQ(Reported(), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_TRUE(HalvaneDebug::_exceptionList.empty());
}

TEST_F(ExceptionReport, TheContextNamesSceneExceptionAndStackTraceInThatOrder) {
    Start();
    RunTo(6.0);
    // Raised through the engine's log and not through Halvane, so this also covers the path from
    // the log to the report.
    Engine::Log::Exception("Game", "NullReference", "at Hero.Update()");
    const auto sent = PublisherTest::SentNamed("exception");
    ASSERT_EQ(sent.size(), 1u);
    const auto context = nlohmann::ordered_json::parse(sent[0].context());
    std::vector<std::string> keys;
    for (const auto& [key, value] : context.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"scene", "exception", "stackTrace"}));
    EXPECT_EQ(context["exception"], "NullReference");
    EXPECT_EQ(context["stackTrace"], "at Hero.Update()");
}

TEST_F(ExceptionReport, OtherLogTypesAreNotReported) {
    Start();
    RunTo(6.0);
    Engine::Log::Error("Game", "an error");
    Engine::Log::Warning("Game", "a warning");
    EXPECT_TRUE(Reported().empty());
    EXPECT_TRUE(HalvaneDebug::_exceptionList.empty());
}

TEST_F(ExceptionReport, TheSameExceptionTenTimesWithinTheBatchIsReportedOnce) {
    Start();
    RunTo(6.0);
    // Uses up the immediate send, so that the ten equal reports after it all fall into one waiting
    // batch.
    Halvane::LogException("other", "at x()");
    for (int i = 0; i < 10; ++i) Halvane::LogException("same", "at y()");
    RunTo(11.5);
    // The eleventh equal report triggers the send but adds no second entry.
    Halvane::LogException("same", "at y()");
    EXPECT_EQ(Reported(), (std::vector<std::string>{"other", "same"}));
}

TEST_F(ExceptionReport, BeforeTheServicesAreUpTheReportIsDroppedAndTheListEmptied) {
    RunTo(6.0);
    Halvane::LogException("early", "at e()");
    // The report is not kept for later: an early exception must not turn up once the services have
    // started.
    EXPECT_TRUE(HalvaneDebug::_exceptionList.empty());
    EXPECT_TRUE(Reported().empty());
}

TEST_F(ExceptionReport, NoneIsSentWhileCustomEventsAreDisabled) {
    Start();
    HalvaneSpace::HalvaneRemoteConfig::gameInternalSettings.events_disable_custom = true;
    RunTo(6.0);
    Halvane::LogException("muted", "at m()");
    EXPECT_TRUE(Reported().empty());
}

TEST_F(ExceptionReport, AnExceptionOnAWorkerThreadIsReportedFromTheMainThreadNextFrame) {
    Start();
    RunTo(6.0);
    std::thread worker([] { HalvaneDebug::LogCallback("from worker", "at w()", Engine::LogType::Exception); });
    // The worker is joined before the checks, so its report has certainly been handed over, yet
    // neither sent nor listed until the main thread runs a frame.
    worker.join();
    EXPECT_TRUE(Reported().empty());
    EXPECT_TRUE(HalvaneDebug::_exceptionList.empty());
    h.Step();
    EXPECT_EQ(Reported(), std::vector<std::string>{"from worker"});
}

TEST_F(ExceptionReport, AFailingSendIsLoggedAndTheOthersGoOnWithoutRecursion) {
    Engine::NativeSettings settings;
    // Makes the bridge fail each SendEvent call, so no report can get through.
    settings.failing = {"com.Halvane.HalvaneJava.SendEvent"};
    Answer(settings);
    Start();
    RunTo(6.0);
    Halvane::LogException("one", "at 1()");
    RunTo(7.0);
    Halvane::LogException("two", "at 2()");
    RunTo(11.5);
    const size_t errorsBefore = h.log->Count(Engine::LogType::Error);
    Halvane::LogException("three", "at 3()");
    // The batch holds "two" and "three". One error for each shows that the first failure does not
    // stop the second, and that the logged errors do not become new reports.
    EXPECT_EQ(h.log->Count(Engine::LogType::Error), errorsBefore + 2);
    EXPECT_TRUE(HalvaneDebug::_exceptionList.empty());
    // Further frames must not bring the failed reports back into the list.
    h.Step(3);
    EXPECT_TRUE(HalvaneDebug::_exceptionList.empty());
}

// Lengths in characters: the three given to MakeRecord, then what must be left of the condition
// and the stack trace. There is no kept length for the scene, because it is not cut.
struct CutCase {
    const char* name;
    size_t scene, condition, stackTrace;
    size_t keptCondition, keptStackTrace;
};

class ReportCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(ReportCut, KeepsTheReportWithinNineThousandCharacters) {
    const CutCase& c = GetParam();
    const auto record = HalvaneDebug::MakeRecord(std::string(c.scene, 's'), std::string(c.condition, 'c'),
                                                 std::string(c.stackTrace, 't'));
    EXPECT_EQ(record.scene.size(), c.scene);
    EXPECT_EQ(record.exception.size(), c.keptCondition);
    EXPECT_EQ(record.stackTrace.size(), c.keptStackTrace);
}

// The room of 9000 is used up in the order scene, condition, stack trace. With 12 and 100 taken,
// 9000 - 112 = 8888 are left for the trace; a condition of 9500 is cut to 9000 - 12 = 8988 and
// leaves the trace nothing. A scene of 9100 is over the limit by itself, so both others become
// empty.
const CutCase CutCases[] = {
    {"LongStackTrace", 12, 100, 20000, 100, 8888},
    {"ExactlyAtTheLimit", 10, 90, 8900, 90, 8900},
    {"ConditionFillsTheRoom", 12, 8988, 50, 8988, 0},
    {"LongCondition", 12, 9500, 50, 8988, 0},
    {"SceneAloneTooLong", 9100, 10, 10, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Lengths, ReportCut, ::testing::ValuesIn(CutCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
