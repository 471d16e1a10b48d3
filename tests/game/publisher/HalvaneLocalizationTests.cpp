/*
 * Checks how the localization table picks a language and turns a key into text. Setup takes the
 * rows and settles the language from the device profile, asking the native locale when the profile
 * says Unknown; lookups then read the matching column and fall back to English. Device, native
 * bridge and table are static state, so they are reset on both sides of a test, and the device has
 * to be described before Setup runs.
 */
#include "game/publisher/HalvaneLocalization.h"

#include "engine/platform/NativeBridge.h"
#include "engine/platform/SystemInfo.h"
#include "engine/ui/Text.h"
#include "game/publisher/HalvaneLocalizationText.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::SystemLanguage;
using HalvaneSpace::HalvaneLanguages;
using HalvaneSpace::HalvaneLocalization;
using HalvaneSpace::LocalizationData;

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        HalvaneLocalization::ResetForTests();
        Engine::SystemInfo::ResetForTests();
        Engine::NativeBridge::ResetForTests();
    }
    void TearDown() override {
        HalvaneLocalization::ResetForTests();
        Engine::SystemInfo::ResetForTests();
        Engine::NativeBridge::ResetForTests();
    }
    // Sets both sources of the language: the profile that is consulted first and the locale that
    // the native query answers with. The seed is fixed at 0.
    static void DeviceSpeaks(SystemLanguage language, const std::string& locale) {
        Engine::DeviceProfile profile;
        profile.systemLanguage = language;
        Engine::SystemInfo::SetProfile(profile);
        Engine::NativeSettings settings;
        settings.locale = locale;
        Engine::NativeBridge::Configure(settings, 0);
    }
    // "only_english" has a single column. In "pattern" the doubled backslashes survive JSON
    // parsing as a backslash followed by a letter, so turning them into a real line break and tab
    // is left to the lookup.
    static std::vector<LocalizationData> Rows() {
        return LocalizationData::ListFromJson(nlohmann::ordered_json::parse(R"([
            {"code": "greeting", "en": "Hello", "hi": "Namaste", "zh": "Ni hao", "de": "Hallo"},
            {"code": "only_english", "en": "Plain"},
            {"code": "pattern", "en": "Hi {1}, {2}\\n\\tend"}])"));
    }

    TestSupport::HeadlessWorld h;
};

// The expected language and the expected text are separate because they can differ: French is
// picked, yet the greeting comes out in English.
struct Device {
    const char* name;
    SystemLanguage language;
    const char* locale;
    HalvaneLanguages picked;
    const char* greeting;
};

class LanguagePick : public LocalizationTest, public ::testing::WithParamInterface<Device> {};

TEST_P(LanguagePick, TheDeviceLanguageChoosesTheTexts) {
    DeviceSpeaks(GetParam().language, GetParam().locale);
    HalvaneLocalization::Setup(Rows());
    EXPECT_EQ(HalvaneLocalization::currentLanguage, GetParam().picked);
    EXPECT_EQ(HalvaneLocalization::GetLocalizedText("greeting"), GetParam().greeting);
}

// The locale settles the result where the language is Unknown: "hi" leads to Hindi, while "hu"
// ends at English. The three Chinese languages stay distinct values but read the same "zh" column.
INSTANTIATE_TEST_SUITE_P(
    Devices, LanguagePick,
    ::testing::Values(Device{"German", SystemLanguage::German, "de", HalvaneLanguages::German, "Hallo"},
                      Device{"UnknownWithHindiLocale", SystemLanguage::Unknown, "hi", HalvaneLanguages::Hindi,
                             "Namaste"},
                      Device{"UnknownWithOtherLocale", SystemLanguage::Unknown, "hu", HalvaneLanguages::English,
                             "Hello"},
                      Device{"Chinese", SystemLanguage::Chinese, "zh", HalvaneLanguages::Chinese, "Ni hao"},
                      Device{"ChineseSimplified", SystemLanguage::ChineseSimplified, "zh",
                             HalvaneLanguages::ChineseSimplified, "Ni hao"},
                      Device{"ChineseTraditional", SystemLanguage::ChineseTraditional, "zh",
                             HalvaneLanguages::ChineseTraditional, "Ni hao"},
                      // A row without the language's text falls back to its English one.
                      Device{"FrenchRowLacksFrench", SystemLanguage::French, "fr", HalvaneLanguages::French,
                             "Hello"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalizationTest, AnUnsupportedLanguageWarnsAndFallsBackToEnglish) {
    DeviceSpeaks(SystemLanguage::Swedish, "sv");
    HalvaneLocalization::Setup(Rows());

    EXPECT_TRUE(h.log->Contains("Lanugage: Swedish is not supported! Changing to English!"));
    // Exactly one warning is allowed, so the fallback must not be reported again for the
    // individual rows.
    EXPECT_EQ(h.log->Count(Engine::LogType::Warning), 1u);
    EXPECT_EQ(HalvaneLocalization::GetLocalizedText("greeting"), "Hello");
}

TEST_F(LocalizationTest, AFailingLocaleQueryIsLoggedAndGivesEnglish) {
    Engine::DeviceProfile profile;
    profile.systemLanguage = SystemLanguage::Unknown;
    Engine::SystemInfo::SetProfile(profile);
    Engine::NativeSettings settings;
    // The locale would give Hindi if the query worked, so ending at English shows that the failure
    // was handled and the answer not used.
    settings.locale = "hi";
    settings.failing = {"java.util.Locale.getLanguage"};
    Engine::NativeBridge::Configure(settings, 0);
    HalvaneLocalization::Setup(Rows());

    EXPECT_EQ(HalvaneLocalization::currentLanguage, HalvaneLanguages::English);
    EXPECT_TRUE(h.log->Contains("java.util.Locale.getLanguage failed"));
}

TEST_F(LocalizationTest, AMissingKeyIsReportedAndFillsInNothing) {
    HalvaneLocalization::Setup(Rows());
    EXPECT_EQ(HalvaneLocalization::GetLocalizedText("welcome"), "NOT FOUND[welcome]");
    // The flag describes the latest lookup: the missing key raises it and the next successful
    // lookup lowers it again. It must be read before another text is fetched.
    EXPECT_TRUE(HalvaneLocalization::keyNotFound);
    EXPECT_TRUE(HalvaneLocalization::NoLocalizationKey("welcome"));
    EXPECT_EQ(HalvaneLocalization::GetLocalizedText("greeting"), "Hello");
    EXPECT_FALSE(HalvaneLocalization::keyNotFound);
}

TEST_F(LocalizationTest, PresentValuesReplaceTheirPlaceholdersAndEscapesBecomeBreaksAndTabs) {
    HalvaneLocalization::Setup(Rows());
    // One value fills {1}; {2} has no value and stays in the text as written.
    EXPECT_EQ(HalvaneLocalization::GetLocalizedText("pattern", std::string("Ann")), "Hi Ann, {2}\n\tend");
    // Placeholders are replaced in order on the growing text. The first value turns "Hi {1}, {2}"
    // into "Hi {2}, {2}", and then "Bo" replaces both, including the one that came in with a
    // value.
    EXPECT_EQ(HalvaneLocalization::GetLocalizedText("pattern", std::string("{2}"), std::string("Bo")),
              "Hi Bo, Bo\n\tend");
}

TEST_F(LocalizationTest, ALaterRowWithTheSameCodeReplacesTheEarlierOneAndOverrideLastsUntilSetup) {
    auto rows = Rows();
    // The upper-case member names "CODE" and "EN" must be accepted like the lower-case ones. The
    // row is appended last, so it takes the place of the earlier "greeting".
    rows.push_back(LocalizationData::FromJson(nlohmann::ordered_json::parse(R"({"CODE": "greeting", "EN": "Hey"})")));
    HalvaneLocalization::Setup(rows);
    EXPECT_EQ(HalvaneLocalization::GetLocalizedText("greeting"), "Hey");

    HalvaneLocalization::Setup(Rows());
    HalvaneLocalization::OverrideLanguage(HalvaneLanguages::German);
    EXPECT_EQ(HalvaneLocalization::GetLocalizedText("greeting"), "Hallo");
    // A new Setup chooses the language afresh, which drops the German override and brings back
    // "Hello".
    HalvaneLocalization::Setup(Rows());
    EXPECT_EQ(HalvaneLocalization::GetLocalizedText("greeting"), "Hello");
}

TEST_F(LocalizationTest, TheTextComponentShowsItsKeyOrKeepsItsAuthoredText) {
    // The scene text names its components by type, so both types need registering before the load.
    h.registry().Register<Engine::Text>("Text");
    h.registry().Register<HalvaneSpace::HalvaneLocalizationText>("HalvaneLocalizationText");
    HalvaneLocalization::Setup(Rows());
    auto roots = h.Load(R"({"objects": [
        {"name": "Known", "components": [{"type": "Text", "fields": {"text": "authored"}},
            {"type": "HalvaneLocalizationText", "fields": {"key": "greeting", "textTransformation": 2}}]},
        {"name": "Missing", "components": [{"type": "Text", "fields": {"text": "authored"}},
            {"type": "HalvaneLocalizationText", "fields": {"key": "welcome"}}]},
        {"name": "Bare", "components": [{"type": "HalvaneLocalizationText", "fields": {"key": "greeting"}}]}]})");
    // The texts are read after one frame. "Known" has its greeting in capitals through
    // textTransformation 2, "Missing" keeps "authored" instead of showing the NOT FOUND text, and
    // "Bare" has no Text to write to and logs a message.
    h.Step();

    EXPECT_EQ(roots[0]->GetComponent<Engine::Text>()->text(), "HELLO");
    EXPECT_EQ(roots[1]->GetComponent<Engine::Text>()->text(), "authored");
    EXPECT_TRUE(h.log->Contains("No Text component attached!!"));
}

}  // namespace
