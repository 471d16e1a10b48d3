/*
 * Checks how the JSON settings of the native bridge are read, from text through Parse and from
 * disk through Load. A result holds either the settings or an error text that begins with the file
 * name and usually points to the member at fault. Members left out keep their defaults, while
 * unknown members and wrong types are refused. The packaged file is compared with the defaults in
 * code, so the two have to change together.
 */
#include "engine/platform/NativeSettings.h"

#include "engine/platform/SystemInfo.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

using Engine::NativeSettings;

namespace {

TEST(NativeSettings, AnEmptyFileGivesTheDefaults) {
    // An empty object is enough, since no member is required. The default values checked here are
    // also the ones the bridge tests count their frames with.
    auto s = NativeSettings::Parse("{}", "native.json");
    ASSERT_TRUE(s) << s.error();
    EXPECT_EQ(s->consent.status, std::optional<std::string>("Done"));
    EXPECT_EQ(s->consent.afterFrames, 2);
    // Only the shape is checked, so the default id can change without touching this test.
    EXPECT_TRUE(Engine::SystemInfo::IsUuid(s->advertisingId.id));
    EXPECT_EQ(s->advertisingId.lookupFrames, 3);
    EXPECT_EQ(s->installStore, "direct");
    EXPECT_EQ(s->pushToken, "");
    EXPECT_EQ(s->locale, "en");
    EXPECT_TRUE(s->failing.empty());
}

TEST(NativeSettings, EveryMemberIsRead) {
    // Each value differs from its default, so a member that was skipped would show. Zero is the
    // smallest wait allowed, and "abc" is accepted because the id may be any text.
    auto s = NativeSettings::Parse(R"({"consent": {"status": "done", "afterFrames": 0},
        "advertisingId": {"id": "abc", "lookupFrames": 9}, "installStore": "store", "pushToken": "tok",
        "locale": "sv", "failing": ["java.util.Locale.getLanguage", "com.Halvane.HalvaneJava.Init"]})",
                                   "native.json");
    ASSERT_TRUE(s) << s.error();
    // The status is kept exactly as written; "done" is not turned into the default "Done".
    EXPECT_EQ(s->consent.status, std::optional<std::string>("done"));
    EXPECT_EQ(s->consent.afterFrames, 0);
    EXPECT_EQ(s->advertisingId.id, "abc");
    EXPECT_EQ(s->advertisingId.lookupFrames, 9);
    EXPECT_EQ(s->installStore, "store");
    EXPECT_EQ(s->pushToken, "tok");
    EXPECT_EQ(s->locale, "sv");
    EXPECT_EQ(s->failing, (std::vector<std::string>{"java.util.Locale.getLanguage", "com.Halvane.HalvaneJava.Init"}));
}

struct BadSettings {
    const char* name;
    const char* text;
    // Compared as a whole and not as a part, so changing the wording of a message means changing
    // its row here.
    const char* error;  // the whole message after the file name
};

class NativeSettingsErrorTest : public ::testing::TestWithParam<BadSettings> {};

TEST_P(NativeSettingsErrorTest, NamesTheFileAndThePointer) {
    auto s = NativeSettings::Parse(GetParam().text, "content/native.json");
    // Has to stop the test, because reading the error of a successful result is not allowed.
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error(), std::string("content/native.json: ") + GetParam().error);
}

// The text after the file name is a path to the member, with "/" for the whole document; broken
// JSON has no path because there is no member to point at. List entries count from 0, so
// "/failing/1" is the second name, after a good first one. Names are compared with case, which is
// why "Idfa" is refused where "IDFA" passes. The huge frame count is 2 to the power of 32, one
// more than 32 bits can hold, and must be refused rather than wrap to 0.
const BadSettings badSettings[] = {
    {"NotJson", "{", "not valid JSON"},
    {"NotAnObject", "[]", "/: must be an object"},
    {"UnknownMember", R"({"locale": "en", "colour": 1})", "/colour: unknown member"},
    {"UnknownNestedMember", R"({"consent": {"after": 2}})", "/consent/after: unknown member"},
    {"SectionNotAnObject", R"({"advertisingId": "x"})", "/advertisingId: must be an object"},
    {"StatusNumber", R"({"consent": {"status": 1}})", "/consent/status: must be a string or null"},
    {"NegativeFrames", R"({"consent": {"afterFrames": -1}})",
     "/consent/afterFrames: must be a whole number of frames (0 or more)"},
    {"FractionalFrames", R"({"advertisingId": {"lookupFrames": 1.5}})",
     "/advertisingId/lookupFrames: must be a whole number of frames (0 or more)"},
    {"HugeFrames", R"({"advertisingId": {"lookupFrames": 4294967296}})",
     "/advertisingId/lookupFrames: must be a whole number of frames (0 or more)"},
    {"IdNotText", R"({"advertisingId": {"id": 5}})", "/advertisingId/id: must be a string"},
    {"LocaleNotText", R"({"locale": null})", "/locale: must be a string"},
    {"FailingNotAList", R"({"failing": "CheckIdfa"})", "/failing: must be an array of \"Class.member\" names"},
    {"FailingEntryNotText", R"({"failing": [1]})", "/failing/0: must be a string"},
    {"FailingUnknownMember", R"({"failing": ["com.Halvane.HalvaneJava.IDFA", "com.Halvane.HalvaneJava.Idfa"]})",
     "/failing/1: \"com.Halvane.HalvaneJava.Idfa\" names no native class member"},
    {"ConsentRegionUnknown", R"({"ads": {"consentRegion": "eu"}})", "/ads/consentRegion: must be \"other\" or \"gdpr\""},
    {"AttributionUnknownMember", R"({"attribution": {"network": "Organic", "netwrk": "x"}})",
     "/attribution/netwrk: unknown member"},
    {"AttributionCostText", R"({"attribution": {"costAmount": "0.5"}})",
     "/attribution/costAmount: must be a number or null"},
    {"AttributionReferrerObject", R"({"attribution": {"installReferrer": {}}})",
     "/attribution/installReferrer: must be a string"},
};
INSTANTIATE_TEST_SUITE_P(Table, NativeSettingsErrorTest, ::testing::ValuesIn(badSettings),
                         [](const auto& info) { return std::string(info.param.name); });

// A hostile settings file nested far deeper than any real one is refused before it is parsed.
TEST(NativeSettings, ATextNestedTooDeepIsRefused) {
    // The brackets are balanced, so the text is well-formed JSON and only its depth can be the
    // reason for the refusal: 300 lists inside one object are more than 256 levels.
    const std::string deep = R"({"failing": )" + std::string(300, '[') + std::string(300, ']') + "}";
    auto s = NativeSettings::Parse(deep, "content/native.json");
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error(), "content/native.json: nested deeper than 256 levels");
}

TEST(NativeSettings, LoadReadsAFileAndNamesAMissingOne) {
    TempDir dir;
    const std::string path = dir.str() + "/native.json";
    // Nothing has been written to the folder yet, so this is the missing file.
    EXPECT_EQ(NativeSettings::Load(path).error(), path + ": cannot be read");
    // The unnamed stream is destroyed at the end of the statement, which closes the file before
    // Load reads it. Opening it again below empties it first, so the second text replaces this
    // one.
    std::ofstream(path) << R"({"locale": "hi", "bad": 1})";
    EXPECT_EQ(NativeSettings::Load(path).error(), path + ": /bad: unknown member");
    std::ofstream(path) << R"({"locale": "hi"})";
    auto s = NativeSettings::Load(path);
    ASSERT_TRUE(s) << s.error();
    EXPECT_EQ(s->locale, "hi");
}

}  // namespace

namespace {

TEST(NativeSettings, ThePackagedFileHoldsTheDefaults) {
    // The path is relative, so the tests have to be started from the folder that contains content.
    auto s = NativeSettings::Load("content/native.json");
    ASSERT_TRUE(s) << s.error();
    const NativeSettings defaults;
    EXPECT_EQ(s->consent.status, defaults.consent.status);
    EXPECT_EQ(s->consent.afterFrames, defaults.consent.afterFrames);
    EXPECT_EQ(s->advertisingId.id, defaults.advertisingId.id);
    EXPECT_EQ(s->advertisingId.lookupFrames, defaults.advertisingId.lookupFrames);
    EXPECT_EQ(s->installStore, defaults.installStore);
    EXPECT_EQ(s->locale, defaults.locale);
    EXPECT_EQ(s->ads.consentRegion, defaults.ads.consentRegion);
    EXPECT_EQ(s->attribution.adid, defaults.attribution.adid);
    // Compares the whole record at once, so a difference in any member that its comparison covers
    // fails here.
    EXPECT_EQ(s->attribution.record, defaults.attribution.record);
}

TEST(NativeSettings, TheAttributionIsReadMemberByMemberAndNullMeansNone) {
    // Names only some members, to show that the others keep their defaults: trackerName and
    // trackerToken are absent here and are still filled in below. The referrer is the text "{}",
    // which is fine, while the table above shows that a real object is refused.
    auto s = NativeSettings::Parse(R"({"attribution": {"adid": "", "network": "Bone Ads", "campaign": "Sale_1",
        "costAmount": 0.25, "installReferrer": "{}"}, "ads": {"consentRegion": "gdpr"}})", "n.json");
    ASSERT_TRUE(s) << s.error();
    EXPECT_EQ(s->attribution.adid, "");
    // The record is optional and is dereferenced in the next lines, so the test has to stop here
    // if it is absent.
    ASSERT_TRUE(s->attribution.record);
    EXPECT_EQ(s->attribution.record->network, "Bone Ads");
    EXPECT_EQ(s->attribution.record->campaign, "Sale_1");
    EXPECT_EQ(s->attribution.record->costAmount, 0.25);
    EXPECT_EQ(s->attribution.record->installReferrer, "{}");
    EXPECT_EQ(s->attribution.record->trackerName, "Organic");
    EXPECT_EQ(s->attribution.record->trackerToken, "abc123");
    EXPECT_EQ(s->ads.consentRegion, "gdpr");

    // Null removes the record but not the adid, which is stored beside it and keeps its default.
    auto none = NativeSettings::Parse(R"({"attribution": null})", "n.json");
    ASSERT_TRUE(none) << none.error();
    EXPECT_FALSE(none->attribution.record);
    EXPECT_EQ(none->attribution.adid, NativeSettings{}.attribution.adid);
}

}  // namespace
