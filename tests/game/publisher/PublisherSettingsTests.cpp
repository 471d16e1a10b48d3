/*
 * Checks that the publisher settings document is parsed strictly and that a refusal says where the
 * problem lies. Valid documents are read back member by member. Bad ones run through two
 * parameterised suites that share the BadSettings record: the first passes whole documents and
 * checks the form of the message, the second adds one bad member to a valid base. Parse returns
 * either the settings or an error text, so each test asserts which of the two it got before
 * reading it.
 */
#include "game/publisher/PublisherSettings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using HalvaneSpace::PublisherSettings;

const std::string Token = "0b6f2c1e-7d3a-4e59-9c8b-2a1f6e4d3c7b";

TEST(PublisherSettings, ReadsTheGameIdAndToken) {
    auto s = PublisherSettings::Parse(R"({"gameId": "0123456789abcdef0123456789abcdef", "appToken": ")" + Token + "\"}",
                                      "publisher.json");
    ASSERT_TRUE(s) << s.error();
    EXPECT_EQ(s->gameId, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(s->appToken, Token);
}

// One refused input. The name becomes the test's suffix, so it must be unique within its suite and
// hold only characters a test name allows. The error is a fragment to find in the message, not the
// whole message.
struct BadSettings {
    const char* name;
    // A whole document in PublisherSettingsError, but only the extra member in
    // BackendSettingError, which adds the braces and the base itself.
    std::string text;
    const char* error;
};

class PublisherSettingsError : public ::testing::TestWithParam<BadSettings> {};

TEST_P(PublisherSettingsError, NamesTheFileAndPointerAndNeverTheToken) {
    auto s = PublisherSettings::Parse(GetParam().text, "content/publisher.json");
    ASSERT_FALSE(s);
    // rfind with position 0 can match only at the start, so this demands the file name as a
    // prefix.
    EXPECT_EQ(s.error().rfind("content/publisher.json: ", 0), 0u) << s.error();
    EXPECT_NE(s.error().find(GetParam().error), std::string::npos) << s.error();
    // The first eight digits are enough to catch a quoted token, with or without its dashes.
    EXPECT_EQ(s.error().find("0b6f2c1e"), std::string::npos) << s.error();
}

const std::string Id = R"("gameId": "0123456789abcdef0123456789abcdef")";

INSTANTIATE_TEST_SUITE_P(
    Cases, PublisherSettingsError,
    ::testing::Values(
        BadSettings{"UnknownMember", "{" + Id + R"(, "appToken": ")" + Token + R"(", "apptoken": "x"})",
                    "/apptoken: unknown member"},
        BadSettings{"UpperCaseGameId", R"({"gameId": "0123456789ABCDEF0123456789abcdef", "appToken": ")" + Token + "\"}",
                    "/gameId: must be 32 lower-case hexadecimal digits"},
        BadSettings{"ShortGameId", R"({"gameId": "0123", "appToken": ")" + Token + "\"}", "/gameId"},
        BadSettings{"MissingToken", "{" + Id + "}", "/appToken: must be a GUID"},
        BadSettings{"TokenWithoutDashes", "{" + Id + R"(, "appToken": "0b6f2c1e7d3a4e599c8b2a1f6e4d3c7b0000"})",
                    "/appToken: must be a GUID"},
        BadSettings{"TokenNotText", "{" + Id + R"(, "appToken": 7})", "/appToken"},
        BadSettings{"NotJson", "{", "not valid JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The two required members without braces, so that a test can append others and close the object
// itself.
const std::string Base = R"("gameId": "0123456789abcdef0123456789abcdef", "appToken": "0b6f2c1e-7d3a-4e59-9c8b-2a1f6e4d3c7b")";

TEST(PublisherSettings, TheBackendSettingsHaveTheirDefaultsAndTakeAnHttpsAddress) {
    auto defaults = PublisherSettings::Parse("{" + Base + "}", "publisher.json");
    ASSERT_TRUE(defaults) << defaults.error();
    EXPECT_EQ(defaults->backendBaseUrl, "");
    EXPECT_EQ(defaults->trustedCaFile, "");
    EXPECT_EQ(defaults->connectTimeoutSeconds, 10.0f);
    EXPECT_EQ(defaults->totalTimeoutSeconds, 30.0f);
    // 4194304 is 4 * 1024 * 1024, a body limit of 4 MiB.
    EXPECT_EQ(defaults->maxBodyBytes, 4194304);

    auto set = PublisherSettings::Parse("{" + Base + R"(, "backendBaseUrl": "https://127.0.0.1:8443",
        "trustedCaFile": "/tmp/ca.pem", "connectTimeoutSeconds": 1, "totalTimeoutSeconds": 2.5, "maxBodyBytes": 1000})",
                                        "publisher.json");
    ASSERT_TRUE(set) << set.error();
    EXPECT_EQ(set->backendBaseUrl, "https://127.0.0.1:8443");
    // 2.5 has an exact float form, so the plain comparison holds.
    EXPECT_EQ(set->totalTimeoutSeconds, 2.5f);
    EXPECT_EQ(set->maxBodyBytes, 1000);
}

class BackendSettingError : public ::testing::TestWithParam<BadSettings> {};

TEST_P(BackendSettingError, FailsStartUpNamingThePointer) {
    auto s = PublisherSettings::Parse("{" + Base + ", " + GetParam().text + "}", "publisher.json");
    ASSERT_FALSE(s);
    EXPECT_NE(s.error().find(GetParam().error), std::string::npos) << s.error();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackendSettingError,
    ::testing::Values(BadSettings{"PlainHttp", R"("backendBaseUrl": "http://127.0.0.1:8080")", "/backendBaseUrl"},
                      BadSettings{"FileScheme", R"("backendBaseUrl": "file:///etc/passwd")", "/backendBaseUrl"},
                      BadSettings{"WithPath", R"("backendBaseUrl": "https://host/api")", "/backendBaseUrl"},
                      BadSettings{"WithUser", R"("backendBaseUrl": "https://user@host")", "/backendBaseUrl"},
                      BadSettings{"ZeroTimeout", R"("totalTimeoutSeconds": 0)", "/totalTimeoutSeconds"},
                      BadSettings{"TextTimeout", R"("connectTimeoutSeconds": "10")", "/connectTimeoutSeconds"},
                      BadSettings{"NegativeCap", R"("maxBodyBytes": -1)", "/maxBodyBytes"},
                      BadSettings{"CaNotText", R"("trustedCaFile": 1)", "/trustedCaFile"},
                      BadSettings{"TermsAsFile", R"("gdprTermOfUseLink": "file:///secret.txt")", "/gdprTermOfUseLink"},
                      BadSettings{"PrivacyPlainHttp", R"("gdprPrivacyPolicyLink": "http://example.org")",
                                  "/gdprPrivacyPolicyLink"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
