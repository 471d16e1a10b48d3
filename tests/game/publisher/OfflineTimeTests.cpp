/*
 * Checks how unreachable time is measured, stored and reported, using a probe that answers a fixed
 * server time or -1. Start marks the zero point and RunTo steps frames to an offset from it; the
 * tests then read the stored float, the sent offline_time events or the probe count. The probe
 * reads the fixture's reachable flag when it is called, so a test sets the flag before the frame
 * whose probe should see it.
 */
#include "engine/platform/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "game/publisher/HalvaneOfflineManager.h"
#include "game/publisher/HalvaneRemoteConfig.h"
#include "tests/game/publisher/EventRecord.h"
#include "tests/game/publisher/PublisherFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using HalvaneSpace::HalvaneOfflineManager;

Engine::Task<int32_t> Probed(int32_t serverTime) { co_return serverTime; }

// The tracker on a scripted probe; frames of half a second keep real time exact.
class OfflineTime : public PublisherTest::PublisherFixture {
protected:
    void SetUp() override {
        PublisherFixture::SetUp();
        h.frameDelta = 0.5f;
        ASSERT_GE(StartAndWait(), 0);
        // Start-up has finished by now, so its frames add nothing to the probe count.
        HalvaneOfflineManager::probeForTests = [this] {
            ++probes;
            return Probed(reachable ? 1767000000 : -1);
        };
    }
    double Now() const { return Engine::Time::realtimeSinceStartupAsDouble(); }
    // Frames until real time reaches `t` seconds after tracking started.
    void RunTo(double t) {
        // The target counts from start, not from the current moment: RunTo(10.0) after RunTo(9.5)
        // steps one frame. The cap of 1000 frames ends the loop if time stands still.
        for (int i = 0; i < 1000 && Now() < start + t; ++i) h.Step();
    }
    void Start() {
        start = Now();
        HalvaneOfflineManager::StartTracking();
    }
    static float Stored() { return Engine::PlayerPrefs::GetFloat("halvane_offlineTime"); }

    bool reachable = false;
    int probes = 0;
    double start = 0.0;
};

TEST_F(OfflineTime, TwentyFiveSecondsUnreachableAreStoredInTenSecondPiecesAndReportedAsTwenty) {
    Start();
    RunTo(9.5);
    EXPECT_EQ(Stored(), 0.0f);
    RunTo(10.0);
    EXPECT_EQ(Stored(), 10.0f);
    RunTo(20.0);
    EXPECT_EQ(Stored(), 20.0f);
    // The 5 s after the second piece never fill a third, so the report says 20 and not 25.
    RunTo(25.0);
    EXPECT_TRUE(PublisherTest::SentNamed("offline_time").empty());

    reachable = true;
    RunTo(26.0);
    const auto sent = PublisherTest::SentNamed("offline_time");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].context(), "20");
    // The fallback of -1 tells a missing member from a real 0.
    EXPECT_EQ(sent[0].envelope.value("level", -1), 0);
    EXPECT_EQ(sent[0].envelope.value("stage", -1), 0);
    EXPECT_EQ(Stored(), 0.0f);
    EXPECT_EQ(HalvaneOfflineManager::_startTime, 0.0f);
    EXPECT_FALSE(HalvaneOfflineManager::_isServerOffline);
}

TEST_F(OfflineTime, AShortStretchThatIsNotCountedIsIncludedInTheNextCountedPiece) {
    Start();
    RunTo(4.0);
    reachable = true;
    RunTo(64.0);
    EXPECT_EQ(Stored(), 0.0f);
    // Reachable probes with nothing stored leave _startTime alone. The failed probe at 65 s
    // therefore stores 65 - 0 = 65 s, the reachable minute included.
    EXPECT_EQ(HalvaneOfflineManager::_startTime, static_cast<float>(start));
    reachable = false;
    RunTo(65.0);
    EXPECT_EQ(Stored(), 65.0f);
    EXPECT_TRUE(PublisherTest::SentNamed("offline_time").empty());
}

TEST_F(OfflineTime, ProbesOncePerSecondUntilCancelled) {
    HalvaneSpace::HalvaneRemoteConfig::gameInternalSettings.offline_time_enabled = true;
    Start();
    RunTo(5.0);
    // Probes fall at 0, 1, 2, 3, 4 and 5 s, which makes six.
    EXPECT_EQ(probes, 6);
    HalvaneOfflineManager::CancelOfflineTask();
    EXPECT_FALSE(HalvaneOfflineManager::IsTracking());
    RunTo(10.0);
    EXPECT_EQ(probes, 6);
}

TEST_F(OfflineTime, CancellingATrackerThatNeverStartedChangesNothing) {
    HalvaneSpace::HalvaneRemoteConfig::gameInternalSettings.offline_time_enabled = true;
    HalvaneOfflineManager::CancelOfflineTask();
    EXPECT_FALSE(HalvaneOfflineManager::IsTracking());
    h.Step(4);
    EXPECT_EQ(probes, 0);
}

struct StoredReport {
    float stored;
    const char* context;
};

class OfflineReport : public OfflineTime, public ::testing::WithParamInterface<StoredReport> {};

TEST_P(OfflineReport, AStoredTimeIsReportedInWholeSecondsHalvesToEven) {
    Engine::PlayerPrefs::SetFloat("halvane_offlineTime", GetParam().stored);
    reachable = true;
    Start();
    // No frame is stepped here: the first probe completes and reports inside StartTracking.
    const auto sent = PublisherTest::SentNamed("offline_time");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].context(), GetParam().context);
    EXPECT_EQ(Stored(), 0.0f);
}

// 12.5 and 13.5 lie halfway and go to the even neighbours 12 and 14. 0.5 becomes 0 and is still
// sent.
const StoredReport StoredReports[] = {{12.5f, "12"}, {13.5f, "14"}, {12.49f, "12"}, {0.5f, "0"}, {31.0f, "31"}};

INSTANTIATE_TEST_SUITE_P(Rounding, OfflineReport, ::testing::ValuesIn(StoredReports));

}  // namespace
