#include "engine/platform/NativeBridge.h"

#include "engine/platform/Messages.h"
#include "engine/platform/SystemInfo.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using Engine::NativeArg;
using Engine::NativeBridge;
using Engine::NativeCall;
using Engine::NativeError;
using Engine::NativeSettings;

namespace {

const std::string Java = NativeBridge::HalvaneJavaClass;
const std::string Wrapper = NativeBridge::CrashPushWrapperClass;
// Has the 36 characters of a written UUID, which is the length the masked log line below must
// show.
const std::string Token = "0b6f2c1e-7d3a-4e59-9c8b-2a1f6e4d3c7b";

class NativeBridgeTest : public ::testing::Test {
protected:
    // The bridge outlives a single test, so calls, settings and crash keys from an earlier one are
    // dropped first. Call lines are written at debug level, so a higher level would leave nothing
    // for the log checks to find.
    void SetUp() override {
        NativeBridge::ResetForTests();
        Engine::Log::SetLevel(Engine::LogLevel::Debug);
    }
    void TearDown() override { NativeBridge::ResetForTests(); }

    // Receives the consent answer like the publisher's object does; notes the frame it came in.
    Engine::MessageReceiver ListenForConsent() {
        return Engine::Messages::Register(NativeBridge::MessageObject, "GooleCMPCallback", [this](const std::string& s) {
            consent.push_back({Engine::Time::frameCount(), s});
        });
    }

    TestSupport::HeadlessWorld h;
    // Pairs of the frame in which the answer came and its text.
    std::vector<std::pair<int64_t, std::string>> consent;
};

TEST_F(NativeBridgeTest, ConsentAnswerReachesTheHalvaneObjectAfterTheConfiguredFrames) {
    NativeSettings settings;
    // The call is made in frame 1, so the answer is due in frame 1 + 4 = 5. After three more steps
    // the count is 4 and the list must still be empty.
    settings.consent.afterFrames = 4;
    NativeBridge::Configure(settings, 1);
    auto receiver = ListenForConsent();
    h.Step(1);
    NativeBridge::CallStatic(Java, "ShowGoogleCMPPopup");
    h.Step(3);
    EXPECT_TRUE(consent.empty());
    h.Step(1);
    ASSERT_EQ(consent.size(), 1u);
    EXPECT_EQ(consent[0], (std::pair<int64_t, std::string>{5, "Done"}));
    const auto& calls = NativeBridge::Calls();
    // The record holds both directions: the call out in frame 1 and the message back in frame 5,
    // with its text as the argument.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], (NativeCall{1, NativeCall::Kind::Call, Java, "ShowGoogleCMPPopup", {}}));
    EXPECT_EQ(calls[1], (NativeCall{5, NativeCall::Kind::Message, "[Halvane]", "GooleCMPCallback", {"Done"}}));
    EXPECT_TRUE(h.log->Contains("[Halvane].GooleCMPCallback(\"Done\")"));
}

TEST_F(NativeBridgeTest, DefaultConsentAnswersTwoFramesAfterAStartUpCall) {
    auto receiver = ListenForConsent();
    NativeBridge::CallStatic(Java, "ShowGoogleCMPPopup");  // before the first frame, like the app's start-up
    h.Step(2);
    ASSERT_EQ(consent.size(), 1u);
    // Frame 0 plus the default wait of 2 gives frame 2.
    EXPECT_EQ(consent[0].first, 2);
}

TEST_F(NativeBridgeTest, NullConsentStatusNeverAnswers) {
    auto settings = NativeSettings::Parse(R"({"consent": {"status": null}})", "native.json");
    ASSERT_TRUE(settings) << settings.error();
    NativeBridge::Configure(*settings, 1);
    auto receiver = ListenForConsent();
    NativeBridge::CallStatic(Java, "ShowGoogleCMPPopup");
    // Far longer than any wait used here. The pending count of 0 then shows that no message is
    // sitting undelivered in the queue either.
    h.Step(600);
    EXPECT_TRUE(consent.empty());
    EXPECT_EQ(Engine::Messages::PendingCount(), 0u);
}

TEST_F(NativeBridgeTest, CheckIdfaReadsTrueForTheLookupFramesThenFalse) {
    EXPECT_FALSE(NativeBridge::GetStaticBool(Java, "CheckIdfa"));  // no look-up running
    h.Step(2);
    NativeBridge::CallStatic(Java, "determineAdvertisingInfo");
    std::vector<bool> reads;
    // The look-up starts in frame 2 and lasts the default 3 frames. The reads happen in frames 2,
    // 3, 4, 5 and 6, so the first three are true and the last two false.
    for (int i = 0; i < 5; ++i) {
        reads.push_back(NativeBridge::GetStaticBool(Java, "CheckIdfa"));
        h.Step(1);
    }
    EXPECT_EQ(reads, (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(NativeBridge::GetStaticString(Java, "IDFA"), NativeSettings{}.advertisingId.id);
    // Field reads go into the same record as method calls, marked with their own kind.
    EXPECT_EQ(NativeBridge::Calls().back().kind, NativeCall::Kind::FieldRead);
}

TEST_F(NativeBridgeTest, EachInitStartsANewSession) {
    // There is no session before the first Init, so the answer is empty.
    EXPECT_EQ(NativeBridge::CallStaticString(Java, "getSessionId"), "");
    NativeBridge::CallStatic(Java, "Init", {NativeArg::Secret(Token), "0123456789abcdef0123456789abcdef"});
    const std::string first = NativeBridge::CallStaticString(Java, "getSessionId");
    NativeBridge::CallStatic(Java, "Init", {NativeArg::Secret(Token), "0123456789abcdef0123456789abcdef"});
    const std::string second = NativeBridge::CallStaticString(Java, "getSessionId");
    EXPECT_TRUE(Engine::SystemInfo::IsUuid(first)) << first;
    // In the 8-4-4-4-12 layout of a UUID, index 14 is the first character of the third group (8 +
    // 1 + 4 + 1), which holds the version; 4 means a random one.
    EXPECT_EQ(first[14], '4');
    EXPECT_NE(first, second);
}

// A short start-up as the publisher layer makes it; returns the record and the session id.
std::pair<std::vector<NativeCall>, std::string> StartUpRun(TestSupport::HeadlessWorld& h, uint32_t seed) {
    // The seed decides the session ids. The run must also begin with an empty record, or comparing
    // two runs would compare the calls of both with those of one.
    NativeBridge::Configure(NativeSettings{}, seed);
    NativeBridge::CallStatic(Wrapper, "WrapperNotifications");
    NativeBridge::CallStaticString(Java, "getInstallStore");
    NativeBridge::CallStatic(Java, "ShowGoogleCMPPopup");
    h.Step(2);
    // The flag turns false only as frames pass, so the loop has to step the world between reads.
    // Each read is recorded too, which makes the number of look-up frames visible in the record.
    NativeBridge::CallStatic(Java, "determineAdvertisingInfo");
    while (NativeBridge::GetStaticBool(Java, "CheckIdfa")) h.Step(1);
    NativeBridge::GetStaticString(Java, "IDFA");
    NativeBridge::CallStatic(Java, "Init", {NativeArg::Secret(Token), "0123456789abcdef0123456789abcdef"});
    std::string session = NativeBridge::CallStaticString(Java, "getSessionId");
    return {NativeBridge::Calls(), session};
}

TEST_F(NativeBridgeTest, OneSeedGivesTheSameCallsAndSessionIds) {
    auto first = StartUpRun(h, 7);
    // A new world counts its frames from the start again. The record carries frame numbers, so
    // running on in the old world would make the two records differ even with the same seed.
    TestSupport::HeadlessWorld again;
    auto second = StartUpRun(again, 7);
    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(first.second, second.second);
    TestSupport::HeadlessWorld other;
    // The other half of the rule: another seed must give another session id, so the equality above
    // is not just a constant answer.
    EXPECT_NE(StartUpRun(other, 8).second, first.second);
}

TEST_F(NativeBridgeTest, AnswersComeFromTheSettings) {
    auto settings = NativeSettings::Parse(
        R"({"installStore": "a b&c", "pushToken": "push-1", "locale": "hi",
            "advertisingId": {"id": "11111111-2222-4333-8444-555555555555"}})",
        "native.json");
    ASSERT_TRUE(settings) << settings.error();
    Engine::Time::SetDeviceClockUnix(1767000000.0);
    // Frames pass both before and after Configure, so a start time taken at configuration or at
    // the moment of the question would come out later than the expected second.
    h.Step(30);
    NativeBridge::Configure(*settings, 1);
    h.Step(120);
    EXPECT_EQ(NativeBridge::CallStaticString(Java, "getInstallStore"), "a b&c");
    EXPECT_EQ(NativeBridge::CallStaticString(Wrapper, "WrapperPushToken"), "push-1");
    NativeBridge::CallStatic(NativeBridge::LocaleClass, "getDefault");
    EXPECT_EQ(NativeBridge::CallStaticString(NativeBridge::LocaleClass, "getLanguage"), "hi");
    // The id can be read although no look-up was started in this test; the look-up affects
    // CheckIdfa, not this field.
    EXPECT_EQ(NativeBridge::GetStaticString(Java, "IDFA"), "11111111-2222-4333-8444-555555555555");
    // The start is the device clock's second when the program started, not now.
    EXPECT_EQ(NativeBridge::CallStaticInt(NativeBridge::HalvaneActivityClass, "getApplicationStartTimestamp"),
              1767000000);
}

TEST_F(NativeBridgeTest, CrashKeysAreKeptAndEveryArgumentTypeIsRecorded) {
    NativeBridge::CallStatic(Wrapper, "CrashReportCustomKey", {"app_init", ""});
    NativeBridge::CallStatic(Wrapper, "CrashReportCustomKey", {"level_start", "3"});
    // Using a key again replaces its value, so three calls leave two keys. The record still keeps
    // all three calls.
    NativeBridge::CallStatic(Wrapper, "CrashReportCustomKey", {"app_init", "again"});
    // The explicit type matters: a plain 12 is an int, and the table of bad calls below shows that
    // this method refuses it.
    NativeBridge::CallStatic(Wrapper, "WrapperLevelEnd", {int64_t{12}});
    NativeBridge::CallStatic(Wrapper, "WrapperAdRevenue", {"INTER", 0.0125, "network", "unit-1"});
    EXPECT_EQ(NativeBridge::CrashKeys(),
              (std::map<std::string, std::string>{{"app_init", "again"}, {"level_start", "3"}}));
    // Index 3 is the fourth call, after the three crash keys. Numbers are recorded as text, and
    // 0.0125 keeps its short form without padding zeros.
    EXPECT_EQ(NativeBridge::Calls()[3].args, (std::vector<std::string>{"12"}));
    EXPECT_EQ(NativeBridge::Calls()[4].args, (std::vector<std::string>{"INTER", "0.0125", "network", "unit-1"}));
    EXPECT_TRUE(h.log->Contains("com.Halvane.CrashPushWrapper.CrashReportCustomKey(\"app_init\", \"\")"));
}

TEST_F(NativeBridgeTest, DebugLinesMaskSecretsAndEnvelopesAndNeverShowIds) {
    // Carries ids inside its text, so the log may show no more than its length, while the plain
    // arguments around it are printed in quotes.
    const std::string envelope = R"({"device_id":"dev-123","device_idfa":"5f0c7e2a"})";
    NativeBridge::CallStatic(Java, "Init", {NativeArg::Secret(Token), "0123456789abcdef0123456789abcdef"});
    NativeBridge::CallStatic(Java, "SendEvent", {"app_start", NativeArg::LengthOnly(envelope), ""});
    NativeBridge::GetStaticString(Java, "IDFA");
    // The answer of this call and of the field read above must not appear in the log; only the
    // names of the members do.
    NativeBridge::CallStaticString(Java, "getSessionId");
    EXPECT_TRUE(h.log->Contains(
        "com.Halvane.HalvaneJava.Init(<secret, 36 chars>, \"0123456789abcdef0123456789abcdef\")"));
    EXPECT_TRUE(h.log->Contains("com.Halvane.HalvaneJava.SendEvent(\"app_start\", <" +
                                std::to_string(envelope.size()) + " chars>, \"\")"));
    EXPECT_TRUE(h.log->Contains("com.Halvane.HalvaneJava.IDFA()"));
    // Goes through every captured entry, so a new log line from another channel, at another level
    // or with one of the ids in it fails here. Init has already run, so the session id is not
    // empty; an empty search text would be found in every message.
    for (const auto& entry : h.log->entries) {
        EXPECT_EQ(entry.channel, "Native");
        EXPECT_EQ(entry.level, Engine::LogLevel::Debug);
        for (const std::string& hidden : {Token, std::string("dev-123"), NativeSettings{}.advertisingId.id,
                                          NativeBridge::SessionId()})
            EXPECT_EQ(entry.message.find(hidden), std::string::npos) << entry.message;
    }
    // The record keeps what passed, for tests.
    EXPECT_EQ(NativeBridge::Calls()[0].args[0], Token);
}

TEST_F(NativeBridgeTest, NothingIsLoggedAboveDebugLevel) {
    Engine::Log::SetLevel(Engine::LogLevel::Info);
    NativeBridge::CallStatic(Wrapper, "WrapperNotifications");
    EXPECT_TRUE(h.log->entries.empty());
    // Recording does not depend on the log level: the line is left out but the call is still kept.
    EXPECT_EQ(NativeBridge::Calls().size(), 1u);
}

struct BadCall {
    const char* name;
    // Wrapped in a function so that the throw happens inside the test body and not while the table
    // is being built.
    std::function<void()> call;
    const char* named;  // what the error names
};

// Adds the parameter through WithParamInterface, because the fixture already derives from Test and
// TestWithParam would bring in that base a second time.
class NativeBridgeBadCallTest : public NativeBridgeTest, public ::testing::WithParamInterface<BadCall> {};

TEST_P(NativeBridgeBadCallTest, ThrowsANativeErrorNamingTheMemberAndRecordsTheCall) {
    try {
        GetParam().call();
        // Reached only when the call returned normally. An exception of another type is not caught
        // below and also fails the test.
        FAIL() << "no NativeError";
    } catch (const NativeError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().named), std::string::npos) << e.what();
    }
    // The record starts empty in SetUp, so a count of 1 means that a refused call is recorded
    // before it throws.
    EXPECT_EQ(NativeBridge::Calls().size(), 1u);
}

// Each row breaks one rule: the class or member is unknown, a field and a method are mixed up, or
// the return type, argument count or argument type does not fit. The last column is searched for
// inside the error text, so it may be only a part of it.
const BadCall badCalls[] = {
    {"UnknownClass", [] { NativeBridge::CallStatic("com.Halvane.Nothing", "Init"); }, "com.Halvane.Nothing"},
    {"UnknownMethod", [] { NativeBridge::CallStatic(Java, "ShowPopup"); }, "com.Halvane.HalvaneJava.ShowPopup"},
    {"UnknownField", [] { NativeBridge::GetStaticBool(Java, "Ready"); }, "com.Halvane.HalvaneJava.Ready"},
    {"MethodReadAsField", [] { NativeBridge::GetStaticString(Java, "getSessionId"); }, "getSessionId"},
    {"FieldCalledAsMethod", [] { NativeBridge::CallStatic(Java, "IDFA"); }, "IDFA"},
    {"WrongReturnType", [] { NativeBridge::CallStaticInt(Java, "getSessionId"); }, "getSessionId"},
    {"WrongArgumentCount", [] { NativeBridge::CallStatic(Java, "Init", {"token"}); }, "Init"},
    {"IntWhereJavaWantsLong", [] { NativeBridge::CallStatic(Wrapper, "WrapperLevelEnd", {12}); }, "(int) void"},
};
// The row names become test names, so they have to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, NativeBridgeBadCallTest, ::testing::ValuesIn(badCalls),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NativeBridgeTest, MembersListedAsFailingThrowAndOthersStillAnswer) {
    auto settings = NativeSettings::Parse(
        R"({"failing": ["com.Halvane.HalvaneJava.CheckIdfa", "com.Halvane.HalvaneJava.IDFA"]})", "native.json");
    ASSERT_TRUE(settings) << settings.error();
    NativeBridge::Configure(*settings, 1);
    // Members are listed by full class and member name. This one exists and is called correctly,
    // so only the setting can make it throw.
    EXPECT_THROW(NativeBridge::GetStaticBool(Java, "CheckIdfa"), NativeError);
    try {
        NativeBridge::GetStaticString(Java, "IDFA");
        FAIL() << "no NativeError";
    } catch (const NativeError& e) {
        EXPECT_NE(std::string(e.what()).find("com.Halvane.HalvaneJava.IDFA"), std::string::npos);
    }
    EXPECT_EQ(NativeBridge::CallStaticString(Java, "getInstallStore"), "direct");
    // The two failing reads count as well as the call that was answered.
    EXPECT_EQ(NativeBridge::Calls().size(), 3u);
}

}  // namespace
