/*
 * Drives the consent popup from its template to its destruction: which of four panels it shows,
 * when it gives way to the ad SDK's own consent flow, what accepting stores, and which addresses
 * it will open. Localization rows decide between the release and test panels, and the consent in
 * the preferences decides between accept and close. These inputs are shared static state, so the
 * fixture resets the popup around each test, and rows, consent and settings are put in place
 * before the popup is used.
 */
#include "engine/platform/AdMediation.h"
#include "engine/platform/Application.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "game/publisher/GdprManager.h"
#include "game/publisher/GdprPopup.h"
#include "game/publisher/Halvane.h"
#include "game/publisher/HalvaneLocalization.h"
#include "game/publisher/RegisterPublisherComponents.h"
#include "tests/game/publisher/EventRecord.h"
#include "tests/game/publisher/PublisherFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using Engine::AdMediation;
using Engine::Application;
using HalvaneSpace::GdprManager;
using HalvaneSpace::GdprPopup;
using HalvaneSpace::HalvaneLocalization;
using HalvaneSpace::LocalizationData;

// The popup and its four panels start inactive, so a panel seen active later was switched on by
// the popup's code. The references are paths of ids: "popup/ra" is the child "ra" of the object
// "popup", whose name is "ReleaseAccept", and the tests compare those names.
const char* PopupTemplate = R"({"id": "popup", "name": "GdprPopup", "active": false,
  "components": [{"type": "GdprPopup", "fields": {
      "releaseWindowWithAccept": {"ref": "popup/ra"}, "releaseWindowWithClose": {"ref": "popup/rc"},
      "testWindowWithAccept": {"ref": "popup/ta"}, "testWindowWithClose": {"ref": "popup/tc"}}}],
  "children": [{"id": "ra", "name": "ReleaseAccept", "active": false}, {"id": "rc", "name": "ReleaseClose", "active": false},
               {"id": "ta", "name": "TestAccept", "active": false}, {"id": "tc", "name": "TestClose", "active": false}]})";

class GdprPopupTest : public PublisherTest::PublisherFixture {
protected:
    void SetUp() override {
        PublisherFixture::SetUp();
        // The component type has to be registered and the template added before the first
        // getInstance, which builds the popup from that template.
        RegisterPublisherComponents(h.registry());
        h.world.templates().Add(GdprPopup::TemplateName, nlohmann::json::parse(PopupTemplate));
    }
    void TearDown() override {
        // The popup is reset ahead of the base fixture's teardown, so its static instance does not
        // carry over into the next test.
        GdprPopup::ResetForTests();
        PublisherFixture::TearDown();
    }
    static void Rows(const std::string& json) {
        HalvaneLocalization::Setup(LocalizationData::ListFromJson(nlohmann::ordered_json::parse(json)));
    }
    // The panels that are active, by name.
    static std::vector<std::string> Shown(GdprPopup& popup) {
        std::vector<std::string> names;
        // A panel whose reference leads to no object counts as hidden. The order here is fixed:
        // release before test, accept before close.
        for (auto* panel : {&popup.releaseWindowWithAccept, &popup.releaseWindowWithClose, &popup.testWindowWithAccept,
                            &popup.testWindowWithClose})
            if (panel->Get() && panel->Get()->activeSelf()) names.push_back(panel->Get()->name);
        return names;
    }
};

TEST_F(GdprPopupTest, OneInstanceIsMadeFromTheTemplateAndSurvivesSceneLoads) {
    GdprPopup* popup = GdprPopup::getInstance();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->gameObject().name, GdprPopup::ObjectName);
    EXPECT_EQ(GdprPopup::getInstance(), popup);
    // Asking for the popup twice must give the same pointer, and it must still do so after the
    // scene's objects are destroyed and a frame has passed.
    h.world.DestroySceneObjects();
    h.Step();
    EXPECT_EQ(GdprPopup::getInstance(), popup);
}

struct WindowCase {
    const char* name;
    const char* rows;
    int consent;
    bool release;
    const char* shown;
};

// Both link rows together select the release pair, while one row or none selects the test pair.
// Within a pair, consent 0 shows the accept panel and consent 1 the close panel. "OneKey" with
// consent 0 therefore ends at "TestAccept".
const WindowCase WindowCases[] = {
    {"BothKeysNoConsent",
     R"([{"code": "gdpr_term_of_use_link", "en": "https://a.example/t"}, {"code": "gdpr_privacy_policy_link", "en": "https://a.example/p"}])",
     0, true, "ReleaseAccept"},
    {"BothKeysConsent",
     R"([{"code": "gdpr_term_of_use_link", "en": "https://a.example/t"}, {"code": "gdpr_privacy_policy_link", "en": "https://a.example/p"}])",
     1, true, "ReleaseClose"},
    {"OneKey", R"([{"code": "gdpr_term_of_use_link", "en": "https://a.example/t"}])", 0, false, "TestAccept"},
    {"NoKeyConsent", R"([])", 1, false, "TestClose"},
};

class GdprWindow : public GdprPopupTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(GdprWindow, TheLinkRowsPickTheReleaseOrTestPairAndTheStoredConsentItsPanel) {
    Rows(GetParam().rows);
    // The setter is skipped for 0, so those cases run with no consent stored at all rather than
    // with a stored zero.
    if (GetParam().consent) GdprManager::setGdprConsent(GetParam().consent);
    EXPECT_EQ(GdprPopup::IsReleaseWindow(), GetParam().release);
    GdprPopup* popup = GdprPopup::getInstance();
    popup->ShowPopupInternal();
    EXPECT_TRUE(popup->gameObject().activeSelf());
    // Comparing with a list of one name also proves that the other three panels stayed hidden.
    EXPECT_EQ(Shown(*popup), std::vector<std::string>{GetParam().shown});
}

INSTANTIATE_TEST_SUITE_P(Windows, GdprWindow, ::testing::ValuesIn(WindowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GdprPopupTest, OutsideTheConsentRegionsTheOwnPopupShowsAndInsideThemTheSdksFlow) {
    Halvane::ShowGDPRPopup();
    ASSERT_TRUE(GdprPopup::instance);
    EXPECT_TRUE(GdprPopup::instance->gameObject().activeSelf());
    EXPECT_EQ(PublisherTest::SdkCalls(AdMediation::Sdk), std::vector<std::string>{"GetConsentFlowUserGeography()"});

    // The object's address is taken while the instance still leads to it. After the reset the old
    // popup is destroyed by hand and a frame is run, so a popup found later could only come from
    // the second call.
    Engine::GameObject* first = &GdprPopup::instance->gameObject();
    GdprPopup::ResetForTests();
    h.world.Destroy(first);
    h.Step();
    // With the region set to "gdpr" the same entry point must make no popup of its own and call
    // ShowCmpForExistingUser on the SDK instead.
    native.ads.consentRegion = "gdpr";
    Answer(native);
    Halvane::ShowGDPRPopup();
    EXPECT_FALSE(GdprPopup::instance);
    EXPECT_EQ(PublisherTest::SdkCalls(AdMediation::Sdk),
              (std::vector<std::string>{"GetConsentFlowUserGeography()", "ShowCmpForExistingUser()"}));
}

TEST_F(GdprPopupTest, AcceptingStoresTheConsentTellsTheSdkAndDestroysThePopup) {
    GdprPopup* popup = GdprPopup::getInstance();
    popup->ShowPopupInternal();
    // This separate reference follows the object's lifetime. The static instance is already empty
    // right after the click, whereas the object is checked for destruction after the next frame.
    Engine::Ref<GdprPopup> held(popup);
    popup->ClickAccept();
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("GDPRConsent"), 1);
    EXPECT_FALSE(Engine::PlayerPrefs::HasPendingChanges());
    EXPECT_EQ(AdMediation::hasUserConsent(), true);
    EXPECT_FALSE(GdprPopup::instance);
    h.Step();
    EXPECT_FALSE(held);
}

TEST_F(GdprPopupTest, TheConsentInitShowsThePopupOnlyWhileNoConsentIsStored) {
    GdprManager::init();
    ASSERT_TRUE(GdprPopup::instance);
    EXPECT_TRUE(GdprPopup::instance->gameObject().activeSelf());
    GdprPopup::instance->ClickAccept();
    h.Step();
    // The second init runs with consent 1 already stored. It still leaves an instance behind, but
    // one that is not active, so the existence of an instance does not mean the popup is on
    // screen.
    GdprManager::init();
    ASSERT_TRUE(GdprPopup::instance);
    EXPECT_FALSE(GdprPopup::instance->gameObject().activeSelf());
}

struct UrlCase {
    const char* name;
    const char* url;
    const char* opened;  // "" when refused
};

// The text is resolved before its scheme is judged. "help_link" looks harmless as a key, but its
// row holds a file address and is refused just like a file address passed in directly. The terms
// key has both a row and a setting, and the row wins; the privacy key has no row and takes its
// setting.
const UrlCase UrlCases[] = {
    {"LocalizedKey", "gdpr_term_of_use_link", "https://texts.example/terms-en"},
    {"PrivacyLinkSetting", "gdpr_privacy_policy_link", "https://bonehold.example/privacy"},
    {"PlainHttps", "https://bonehold.example/help?topic=ads", "https://bonehold.example/help?topic=ads"},
    {"FileRefused", "file:///secret.txt", ""},
    {"LocalizedFileRefused", "help_link", ""},
};

class GdprOpenUrl : public GdprPopupTest, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(GdprOpenUrl, OpensLocalizedRowsTheLinkSettingsOrTheAddressAndOnlyWebAddresses) {
    auto settings = PublisherTest::Settings();
    settings.gdprTermOfUseLink = "https://bonehold.example/terms";
    settings.gdprPrivacyPolicyLink = "https://bonehold.example/privacy";
    HalvaneSpace::HalvaneConfig::Configure(settings);
    Rows(R"([{"code": "gdpr_term_of_use_link", "en": "https://texts.example/terms-en"},
             {"code": "help_link", "en": "file:///etc/passwd"}])");
    GdprPopup::getInstance()->OpenURL(GetParam().url);
    // An empty expected address marks a refusal, which must open nothing and also leave a message
    // in the log.
    if (*GetParam().opened) {
        EXPECT_EQ(Application::openedUrls(), std::vector<std::string>{GetParam().opened});
    } else {
        EXPECT_TRUE(Application::openedUrls().empty());
        EXPECT_TRUE(h.log->Contains("Refused to open an address that is not http or https"));
    }
}

INSTANTIATE_TEST_SUITE_P(Urls, GdprOpenUrl, ::testing::ValuesIn(UrlCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GdprPopupTest, TheSettingsLinkIsOpenedWhenTheKeyHasNoRow) {
    // No rows are set up here, so the terms key can be resolved through the settings alone. This
    // is the counterpart of the "LocalizedKey" case, where a row for the same key takes
    // precedence.
    auto settings = PublisherTest::Settings();
    settings.gdprTermOfUseLink = "https://bonehold.example/terms";
    HalvaneSpace::HalvaneConfig::Configure(settings);
    GdprPopup::getInstance()->OpenURL("gdpr_term_of_use_link");
    EXPECT_EQ(Application::openedUrls(), std::vector<std::string>{"https://bonehold.example/terms"});
}

}  // namespace
