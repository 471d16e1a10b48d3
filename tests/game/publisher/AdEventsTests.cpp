/*
 * Checks how advertising events are worded and how they are sent. The context builders are called
 * directly on one small waterfall and one ad, and their output is mostly compared as whole
 * strings, because member order, blanks and the quoting of numbers all count. The fixture tests
 * then send events by name and read back the recorded envelopes, which shows what each event name
 * does with the placement, the ad values and the batch mode. They also cover events sent before
 * the manager is initialized, where the name decides between waiting and being dropped.
 */
#include "engine/platform/AdInfo.h"
#include "game/publisher/HalvaneManager.h"
#include "game/publisher/ads/HalvaneAdEvents.h"
#include "tests/game/publisher/EventRecord.h"
#include "tests/game/publisher/PublisherFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Engine::AdInfo;
using Engine::AdLoadState;
using Engine::WaterfallInfo;
using HalvaneSpace::HalvaneAdEvents;
using HalvaneSpace::HalvaneManager;
using PublisherTest::SentEvents;
using PublisherTest::SentNamed;

// The latency of 12 shows how each form writes numbers: form A gives 12, while form B and the
// loaded form give "12".
WaterfallInfo Waterfall() {
    WaterfallInfo w;
    w.name = "w";
    w.latencyMillis = 12;
    return w;
}

// The quote inside the network name makes each form that prints it prove its escaping, and the
// revenue of 0.0125 must come out as a CPM of 1250.
AdInfo Info() {
    AdInfo info;
    info.networkName = "Bone\"Net";
    info.networkPlacement = "np";
    info.revenue = 0.0125;
    info.adUnitIdentifier = "unit";
    info.creativeIdentifier = "cr";
    info.placement = "int_gathering";
    info.adFormat = "INTER";
    info.waterfallInfo = Waterfall();
    return info;
}

TEST(AdEventContexts, ErrorFormBHasItsBlanksAndStringValues) {
    EXPECT_EQ(HalvaneAdEvents::ErrorContextB("x", Waterfall()),
              R"({"error_info": "x", "waterfall_info_name": "w", "waterfall_info_latency": "12" })");
}

TEST(AdEventContexts, ErrorFormAIsCompactWithANumericLatency) {
    EXPECT_EQ(HalvaneAdEvents::ErrorContextA("x", Waterfall()),
              R"({"error_info":"x","waterfall_info_name":"w","waterfall_info_latency":12})");
}

TEST(AdEventContexts, SdkTextsWithQuotesBackslashesAndControlCharactersStayValidJson) {
    // The text mixes a quote, a backslash, a newline and the control character 1, which JSON does
    // not allow unescaped inside a string.
    const std::string hostile = "bad \"net\" \\ \n\x01";
    const std::string a = HalvaneAdEvents::ErrorContextA(hostile, Waterfall());
    const std::string b = HalvaneAdEvents::ErrorContextB(hostile, Waterfall());
    // Parsing back must return the very same text, so escaping may neither lose nor double a
    // character.
    EXPECT_EQ(nlohmann::json::parse(a)["error_info"], hostile);
    EXPECT_EQ(nlohmann::json::parse(b)["error_info"], hostile);
    EXPECT_EQ(b, "{\"error_info\": \"bad \\\"net\\\" \\\\ \\n\\u0001\", \"waterfall_info_name\": \"w\", "
                 "\"waterfall_info_latency\": \"12\" }");
}

TEST(AdEventContexts, AWaterfallOfThreeNetworksListsEachResponseWithEmptyErrorsForTheOneThatLoaded) {
    WaterfallInfo w = Waterfall();
    // The third network has no error object, and its error_code and error_message must still
    // appear as empty strings rather than be left out.
    w.networkResponses = {{"A", AdLoadState::FailedToLoad, 100, Engine::MediatedNetworkError{"NoFill", "No fill"}},
                          {"B", AdLoadState::FailedToLoad, 50, Engine::MediatedNetworkError{"NetworkError", "timeout"}},
                          {"C", AdLoadState::AdLoaded, 20, std::nullopt}};
    EXPECT_EQ(HalvaneAdEvents::WaterfallContext(w),
              R"([{"network_name":"A","ad_load_state":"FailedToLoad","latency":"100","error_code":"NoFill","error_message":"No fill"},)"
              R"({"network_name":"B","ad_load_state":"FailedToLoad","latency":"50","error_code":"NetworkError","error_message":"timeout"},)"
              R"({"network_name":"C","ad_load_state":"AdLoaded","latency":"20","error_code":"","error_message":""}])");
}

struct Cpm {
    const char* name;
    double revenue;
    const char* text;
};

class RevenueCpm : public ::testing::TestWithParam<Cpm> {};

TEST_P(RevenueCpm, IsTheShortestDecimalThatReadsBackWithoutAnExponent) {
    // The expected texts are the revenue times 100,000: 0.0125 gives 1250 and 0.0005 gives 50.
    EXPECT_EQ(HalvaneAdEvents::RevenueCpm(GetParam().revenue), GetParam().text);
}

// Fraction shows that the product is not rounded: 0.0000123 gives 1.2300000000000002, the double
// nearest to the computed result. Tiny and Large would normally print with an exponent and must be
// written out in digits, while NaN falls back to 0, as it has no JSON number.
INSTANTIATE_TEST_SUITE_P(Revenues, RevenueCpm,
                         ::testing::Values(Cpm{"Cents", 0.0125, "1250"}, Cpm{"StandInBanner", 0.0005, "50"},
                                           Cpm{"Fraction", 0.0000123, "1.2300000000000002"}, Cpm{"Tiny", 1e-12, "0.00000010000000000000001"},
                                           Cpm{"Large", 1e20, "10000000000000000000000000"},
                                           Cpm{"Zero", 0.0, "0"}, Cpm{"NotANumber", std::nan(""), "0"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AdEventContexts, LoadedAndAdFormsKeepTheirMemberOrderWithStringValues) {
    // Latency and CPM are quoted here, unlike the latency in form A.
    EXPECT_EQ(HalvaneAdEvents::LoadedContext(Info()),
              R"({"waterfall_info_name":"w","waterfall_info_latency":"12","network":"Bone\"Net","ad_unit_identifier":"unit",)"
              R"("network_placement":"np","creative_identifier":"cr","ad_info_placement":"int_gathering","revenue_cpm":"1250"})");
    EXPECT_EQ(HalvaneAdEvents::BannerContext(Info()),
              R"({"placement":"banner","network":"Bone\"Net","ad_unit_identifier":"unit","network_placement":"np",)"
              R"("creative_identifier":"cr","ad_info_placement":"int_gathering","revenue_cpm":"1250"})");
}

TEST(AdEventContexts, TheNetworkAndBidErrorForms) {
    EXPECT_EQ(HalvaneAdEvents::NetworkContext({{"BoneNet", "1.0.0", "2.0.0"}, {"Q", "a", "b"}}),
              R"([{"network":"BoneNet","AdapterVersion":"1.0.0","SdkVersion":"2.0.0"},{"network":"Q","AdapterVersion":"a","SdkVersion":"b"}])");
    EXPECT_EQ(HalvaneAdEvents::BidErrorContext(3, "no bid"), "3: no bid");
}

class AdEventTable : public PublisherTest::PublisherFixture {};

TEST_F(AdEventTable, EachEventCarriesThePlacementNetworkValuesAndBatchModeOfItsRow) {
    // Set by hand, without starting the services, so that the events are recorded at once instead
    // of waiting or being dropped.
    HalvaneManager::initialized = true;
    const AdInfo info = Info();
    // The placement is passed in twice, but for int_closed the envelope leaves it empty and only
    // the context carries it.
    HalvaneAdEvents::Send("int_closed", "int_gathering", &info, HalvaneAdEvents::AdContext("int_gathering", info));
    HalvaneAdEvents::Send("int_shown", "int_gathering", &info, "int_gathering");
    HalvaneAdEvents::Send("int_start", "int_gathering", &info, "int_gathering");
    HalvaneAdEvents::Send("banner_shown", "", &info, "");
    // A null ad is accepted here: with nothing loaded there are no network values to report.
    HalvaneAdEvents::Send("rew_nofill", "rew_add_time", nullptr, "rew_add_time");

    const auto events = SentEvents();
    // Stops the test on a wrong count, since the lines below index up to events[4].
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].envelope["placement"], "");
    EXPECT_EQ(events[0].envelope["ad_network"], "Bone\"Net");
    EXPECT_EQ(events[0].envelope["revenue"], 0.0125);
    EXPECT_EQ(events[0].envelope["batch_mode"], false);
    EXPECT_NE(events[0].context().find("\"placement\":\"int_gathering\""), std::string::npos);
    EXPECT_EQ(events[1].envelope["placement"], "int_gathering");
    EXPECT_EQ(events[1].envelope["network_placement_id"], "np");
    // int_start was given the same ad as int_shown, yet its network stays empty and its revenue 0:
    // the event name decides whether ad values are copied.
    EXPECT_EQ(events[2].envelope["ad_network"], "");
    EXPECT_EQ(events[2].envelope["revenue"], 0.0);
    // The caller passed an empty placement; the name banner_shown supplies "banner" itself.
    EXPECT_EQ(events[3].envelope["placement"], "banner");
    EXPECT_EQ(events[3].envelope["batch_mode"], true);
    EXPECT_EQ(events[4].envelope["placement"], "rew_add_time");
    EXPECT_EQ(events[4].envelope["batch_mode"], true);
}

TEST_F(AdEventTable, TheQueuedEventsWaitForInitializedAndTheOthersAreDroppedBeforeIt) {
    HalvaneManager::Init();
    // All three are sent before the services have started. amazon_init is held back and sent
    // later, banner_hide is dropped, and the unknown name is dropped with a log entry.
    HalvaneAdEvents::Send("amazon_init", "", nullptr, "");
    HalvaneAdEvents::Send("banner_hide", "", nullptr, "");
    HalvaneAdEvents::Send("no_such_event", "", nullptr, "");
    ASSERT_GE(StartAndWait(), 0);
    h.Step();

    EXPECT_EQ(SentNamed("amazon_init").size(), 1u);
    EXPECT_TRUE(SentNamed("banner_hide").empty());
    EXPECT_TRUE(SentNamed("no_such_event").empty());
    EXPECT_TRUE(h.log->Contains("unknown advertising event no_such_event"));
}

}  // namespace
