/*
 * Tests the server time probe and the offline tracker built on it, against a local backend double.
 * The probe asks /info with the token in a header and gives the server's clock, or -1 when
 * something goes wrong. The tracker stores the time for which the backend cannot be reached and
 * reports it in one event once it answers again. Serve starts the double and configures the
 * publisher, and has to run before a probe or a start-up.
 */
#include "engine/time/RunOnWorker.h"
#include "engine/time/Time.h"
#include "game/publisher/Halvane.h"
#include "game/publisher/HalvaneConfig.h"
#include "game/publisher/HalvaneOfflineManager.h"
#include "game/publisher/HalvaneServerManager.h"
#include "tests/game/publisher/EventRecord.h"
#include "tests/game/publisher/PublisherFixture.h"
#include "tests/support/BackendDouble.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using HalvaneSpace::HalvaneOfflineManager;
using TestSupport::BackendDouble;
using Mode = TestSupport::BackendDouble::Mode;

class ServerTime : public PublisherTest::PublisherFixture {
protected:
    void SetUp() override {
        PublisherFixture::SetUp();
        Engine::WorkerSettings::resumeInNextFrame = true;
    }
    void TearDown() override {
        backend.reset();
        Engine::WorkerSettings::resumeInNextFrame = false;
        PublisherFixture::TearDown();
    }

    void Serve(Mode mode, std::string token = PublisherTest::Token, std::string document = "{}") {
        BackendDouble::Options o;
        o.document = std::move(document);
        o.certsDir = TestSupport::TestCertsDir();
        o.token = std::move(token);
        o.mode = mode;
        // Twice the 3 s timeout of the probe, so a stalled answer comes too late.
        o.stallMilliseconds = 6000;
        o.infoTime = static_cast<int64_t>(PublisherTest::Clock);
        backend = std::make_unique<BackendDouble>(o);
        HalvaneSpace::PublisherSettings s = PublisherTest::Settings();
        s.backendBaseUrl = backend->baseUrl();
        s.trustedCaFile = TestSupport::TestCertsDir() + "/ca.pem";
        HalvaneSpace::HalvaneConfig::Configure(s);
        // Several tests probe without a start-up, so the token is put in place by hand. The
        // `token` parameter is what the double accepts, and the two may differ on purpose.
        HalvaneSpace::HalvaneManager::appToken = PublisherTest::Token;
    }

    // Frames until the probe ends (each ends within the 3 s timeout in headless resumption).
    int32_t Await(Engine::Task<int32_t> task) {
        for (int i = 0; i < 10 && !task.IsCompleted(); ++i) h.Step();
        EXPECT_TRUE(task.IsCompleted());
        // -2 marks a probe that did not finish in ten frames and keeps it apart from the probe's
        // own -1.
        return task.IsCompleted() ? task.Result() : -2;
    }

    size_t InfoRequests() const {
        size_t n = 0;
        // The comparison counts as 1 or 0, so the sum is the number of requests to /info;
        // configuration requests are left out.
        for (const auto& r : backend->Requests()) n += r.path == "/info";
        return n;
    }

    std::unique_ptr<BackendDouble> backend;
};

TEST_F(ServerTime, AnOkAnswerGivesTheServerClockAndTheTokenTravelsOnlyInItsHeader) {
    Serve(Mode::Normal);
    EXPECT_EQ(Await(Halvane::GetServerTime()), 1767000000);

    const auto requests = backend->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/info");
    EXPECT_TRUE(requests[0].query.empty());
    EXPECT_EQ(requests[0].Header("Authorization"), "Bearer " + PublisherTest::Token);
    for (const auto& entry : h.log->entries) EXPECT_EQ(entry.message.find(PublisherTest::Token), std::string::npos);
}

struct InfoFault {
    const char* name;
    Mode mode;
    bool wrongToken;
    // A logged line, when the fault is one that is logged.
    const char* logged;
};

class ServerTimeFault : public ServerTime, public ::testing::WithParamInterface<InfoFault> {};

TEST_P(ServerTimeFault, GivesMinusOne) {
    // The mismatch is made on the double's side: it expects another token, while the client goes
    // on sending its usual one.
    Serve(GetParam().mode, GetParam().wrongToken ? "another-token" : PublisherTest::Token);
    EXPECT_EQ(Await(HalvaneSpace::HalvaneServerManager::GetServerTime()), -1);
    // An empty text stands for a quiet fault, and then no error at all may be in the log.
    if (*GetParam().logged) {
        EXPECT_TRUE(h.log->Contains(GetParam().logged));
    } else {
        EXPECT_EQ(h.log->Count(Engine::LogType::Error), 0u);
    }
}

const InfoFault InfoFaults[] = {
    {"Http500", Mode::Info500, false, ""},
    {"StallPastTheTimeout", Mode::InfoStall, false, ""},
    {"NotJson", Mode::InfoGarbage, false, "Error parsing server response: "},
    {"ListenerDown", Mode::Down, false, ""},
    {"Unauthorized", Mode::Normal, true, ""},
};

INSTANTIATE_TEST_SUITE_P(Faults, ServerTimeFault, ::testing::ValuesIn(InfoFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServerTime, NoBackendAddressGivesMinusOneWithoutARequest) {
    Serve(Mode::Normal);
    // Replaces the settings made by Serve with ones that have no backend address. The double keeps
    // running, so a request sent by mistake would be counted.
    HalvaneSpace::HalvaneConfig::Configure(PublisherTest::Settings());
    EXPECT_EQ(Await(HalvaneSpace::HalvaneServerManager::GetServerTime()), -1);
    EXPECT_EQ(InfoRequests(), 0u);
}

TEST_F(ServerTime, TheTrackerCountsTheBackendGoingDownAndReportsWhenItIsBack) {
    Serve(Mode::Down);
    ASSERT_GE(StartAndWait(), 0);
    HalvaneOfflineManager::StartTracking();
    h.StepSeconds(12.0f);
    const float stored = Engine::PlayerPrefs::GetFloat("halvane_offlineTime");
    // The 12 s of downtime give a stored value from 10 up to 11 s, so a range is checked rather
    // than an exact number.
    EXPECT_GE(stored, 10.0f);
    EXPECT_LT(stored, 11.0f);
    EXPECT_TRUE(PublisherTest::SentNamed("offline_time").empty());

    backend->SetReachable(true);
    h.StepSeconds(2.0f);
    const auto sent = PublisherTest::SentNamed("offline_time");
    ASSERT_EQ(sent.size(), 1u);
    // The event carries the stored time after adjustment, not the raw value. Once it is sent, the
    // stored time goes back to 0, so the same stretch is not reported twice.
    EXPECT_EQ(sent[0].context(), HalvaneOfflineManager::AdjustTimeForAnalytics(stored));
    EXPECT_EQ(Engine::PlayerPrefs::GetFloat("halvane_offlineTime"), 0.0f);
    EXPECT_GE(InfoRequests(), 1u);
    // Ends the tracking before TearDown takes the double away.
    HalvaneOfflineManager::CancelOfflineTask();
}

class OfflineSwitch : public ServerTime, public ::testing::WithParamInterface<bool> {};

TEST_P(OfflineSwitch, TheStartUpProbesTheBackendOnlyWhenTheSwitchIsOn) {
    const bool on = GetParam();
    // The switch reaches the game the normal way, through the document served at start-up.
    Serve(Mode::Normal, PublisherTest::Token,
          std::string(R"({"internals": {"offline_time_enabled": )") + (on ? "true" : "false") + "}}");
    ASSERT_GE(StartAndWait(), 0);
    h.StepSeconds(3.0f);
    EXPECT_EQ(HalvaneOfflineManager::IsTracking(), on);
    if (on) {
        // Two requests or more show that the probe repeats; a single one could come from the
        // start-up alone.
        EXPECT_GE(InfoRequests(), 2u);
    } else {
        EXPECT_EQ(InfoRequests(), 0u);
    }
    EXPECT_TRUE(PublisherTest::SentNamed("offline_time").empty());
}

INSTANTIATE_TEST_SUITE_P(Switch, OfflineSwitch, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "On" : "Off"); });

TEST_F(ServerTime, WithoutHeadlessResumptionFramesGoOnDuringAStalledProbe) {
    Serve(Mode::InfoStall);
    // Switched off after Serve and before the probe starts, so the probe runs beside the frames.
    // All 30 must pass while the answer is held back, which leaves the probe unfinished.
    Engine::WorkerSettings::resumeInNextFrame = false;
    Engine::Task<int32_t> probe = HalvaneSpace::HalvaneServerManager::GetServerTime();
    const int64_t before = Engine::Time::frameCount();
    h.Step(30);
    EXPECT_EQ(Engine::Time::frameCount(), before + 30);
    EXPECT_FALSE(probe.IsCompleted());
}

}  // namespace
