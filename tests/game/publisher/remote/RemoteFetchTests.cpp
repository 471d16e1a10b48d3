/*
 * Runs the publisher's start-up against a local HTTPS backend double and checks which
 * configuration is in force afterwards. A start makes two requests, the first naming game and
 * version and carrying the token, the second fetching the document without it. The document is
 * then applied and cached; when either step fails, the cache of an earlier run stays in force. The
 * fixture starts the double, points the publisher settings at it and keeps the cache in a data
 * directory of its own. The tests also check that ids and token stay out of the log.
 */
#include "game/publisher/HalvaneRemoteConfig.h"

#include "engine/platform/Application.h"
#include "engine/time/RunOnWorker.h"
#include "game/publisher/HalvaneConfig.h"
#include "game/publisher/HalvaneLocalization.h"
#include "game/publisher/HalvaneManager.h"
#include "tests/game/publisher/PublisherFixture.h"
#include "tests/support/BackendDouble.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using HalvaneSpace::HalvaneManager;
using HalvaneSpace::HalvaneRemoteConfig;
using TestSupport::BackendDouble;
using Mode = TestSupport::BackendDouble::Mode;

// The values are picked to be told apart from the cached ones, 200 against 170 and "served-int"
// against "cached-int". The internals leave out rewarded_enabled, which is therefore true after a
// download, while the cache below sets it to false.
const std::string Document = R"({"version": "1.2.3",
  "game_config": {"battle_xp_reward": 200},
  "game_settings": {"live_version": "live-7", "nimbrel_host": "n.example", "adjust_level_end_tokens": ["3:tok3"]},
  "internals": {"banner_enabled": false, "events_disable_custom": true},
  "ad_config": {"after_start": 40, "between_interstitial": 50,
                "additional_time_settings": {"countries": [{"id": "tier_us", "countries": ["US"], "after_start": 15}]}},
  "ad_internals": {"interstitial_id": "served-int", "banner_id": "served-banner"},
  "ads_placements": [{"placement": "int_gathering", "status": "off", "type": "inter"}],
  "localization": [{"code": "greeting", "en": "Served hello"}],
  "debug": false})";

// The cache a previous run left: what stays in force when a fetch fails.
const std::string Cached = R"({"internals": {"rewarded_enabled": false},
  "ad_internals": {"interstitial_id": "cached-int"}, "game_config": {"battle_xp_reward": 170}})";

class RemoteFetch : public PublisherTest::PublisherFixture {
protected:
    void SetUp() override {
        PublisherFixture::SetUp();
        // Lets work done on a worker come back in the next frame, so that tests can count frames
        // instead of real time. The flag is static, and TearDown must switch it off again for the
        // tests that follow.
        Engine::WorkerSettings::resumeInNextFrame = true;
        contentDir = dataDir / "content";
        std::filesystem::create_directories(contentDir / "resources");
        Engine::Application::SetDataPath(contentDir.string());
    }
    void TearDown() override {
        backend.reset();
        Engine::WorkerSettings::resumeInNextFrame = false;
        PublisherFixture::TearDown();
    }

    // The double has to be running before PointAt, because its address, port included, is known
    // only then.
    void Serve(Mode mode, std::string document = Document) {
        BackendDouble::Options o;
        o.certsDir = TestSupport::TestCertsDir();
        o.document = std::move(document);
        o.token = PublisherTest::Token;
        o.mode = mode;
        // Longer than the 2 s total timeout set in PointAt, so in the Stall mode it is the client
        // that gives up.
        o.stallMilliseconds = 4000;
        o.maxBodyBytes = 4096;
        backend = std::make_unique<BackendDouble>(o);
        PointAt(backend->baseUrl());
    }
    // Kept apart from Serve so that a test can also aim the settings at an address where nothing
    // listens any more.
    void PointAt(const std::string& base) {
        HalvaneSpace::PublisherSettings s = PublisherTest::Settings();
        s.backendBaseUrl = base;
        // The double gets its certificates from this same directory, so the client has to be told
        // to accept their issuer.
        s.trustedCaFile = TestSupport::TestCertsDir() + "/ca.pem";
        s.connectTimeoutSeconds = 1.0f;
        s.totalTimeoutSeconds = 2.0f;
        s.maxBodyBytes = 4096;
        HalvaneSpace::HalvaneConfig::Configure(s);
    }
    // The name holds the game id and the application's own version, 0.1.0. The version inside the
    // document, 1.2.3, plays no part in it.
    std::string CacheName() const { return "GameConfig_" + PublisherTest::GameId + "_0.1.0"; }
    bool CacheExists() const { return std::filesystem::exists(dataDir / CacheName()); }
    // Neither the ids nor the token in any line.
    void ExpectNoSecretsLogged() const {
        for (const auto& entry : h.log->entries) {
            for (const std::string& secret :
                 {HalvaneManager::deviceId, HalvaneManager::deviceIDFA, PublisherTest::Token}) {
                // An empty text is found at position 0 of any string, so an id that is not set
                // would fail the checks below.
                if (secret.empty()) continue;
                EXPECT_EQ(entry.message.find(secret), std::string::npos) << entry.message;
                EXPECT_EQ(entry.stackTrace.find(secret), std::string::npos) << entry.stackTrace;
            }
            // Catches a logged query string even where the id itself is escaped or empty.
            EXPECT_EQ(entry.message.find("device_id="), std::string::npos) << entry.message;
        }
    }

    std::unique_ptr<BackendDouble> backend;
    std::filesystem::path contentDir;
};

TEST_F(RemoteFetch, TheFirstRequestNamesTheGameAndVersionAndCarriesTheIdentityEscaped) {
    Engine::NativeSettings settings;
    // A space and an ampersand both need escaping in a query; unescaped, the ampersand would end
    // the value after "a b". The expected form is a%20b%26c.
    settings.installStore = "a b&c";
    Answer(settings);
    Serve(Mode::Normal);
    ASSERT_GE(StartAndWait(), 0);

    const auto requests = backend->Requests();
    ASSERT_EQ(requests.size(), 2u);
    const auto& first = requests[0];
    EXPECT_EQ(first.path, "/configs/version/" + PublisherTest::GameId + "/0.1.0");
    std::vector<std::string> names;
    // Names are collected in the order of arrival, so the comparison fixes their order as well as
    // the set. The checks by index further down rely on it.
    for (const auto& [name, value] : first.query) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"request_id", "device_idfa", "device_id", "bundle_id", "init_app_ver",
                                               "init_ts", "install_store"}));
    const std::string& id = first.query[0].second;
    // The request id is a nine-digit number from 100000000 up to, but not including, 900000000.
    ASSERT_EQ(id.size(), 9u);
    EXPECT_GE(std::stoll(id), 100000000);
    EXPECT_LT(std::stoll(id), 900000000);
    EXPECT_EQ(first.query[1].second, HalvaneManager::deviceIDFA);
    EXPECT_EQ(first.query[2].second, HalvaneManager::deviceId);
    EXPECT_EQ(first.query[3].second, "com.bonehold.game");
    EXPECT_EQ(first.query[5].second, std::to_string(static_cast<int64_t>(PublisherTest::Clock)));
    EXPECT_EQ(first.query[6].second, "a%20b%26c");
    EXPECT_EQ(first.Header("Authorization"), "Bearer " + PublisherTest::Token);
    // The token belongs to the first request; the second one, for the document, must go out
    // without it.
    EXPECT_FALSE(requests[1].HasHeader("Authorization"));
    ExpectNoSecretsLogged();
}

TEST_F(RemoteFetch, ADownloadedDocumentIsAppliedWholeAndCachedByteForByte) {
    Serve(Mode::Normal);
    ASSERT_GE(StartAndWait(), 0);

    EXPECT_EQ(HalvaneManager::remoteConfig.battle_xp_reward, 200);
    EXPECT_EQ(HalvaneRemoteConfig::gameSettings.live_version, "live-7");
    EXPECT_EQ(HalvaneManager::liveVersion, "live-7");
    EXPECT_EQ(HalvaneManager::NimbrelHost, "n.example");
    EXPECT_FALSE(HalvaneRemoteConfig::gameInternalSettings.banner_enabled);
    EXPECT_TRUE(HalvaneRemoteConfig::gameInternalSettings.events_disable_custom);
    EXPECT_EQ(HalvaneRemoteConfig::adsInternalSettings.interstitial_id, "served-int");
    ASSERT_TRUE(HalvaneRemoteConfig::adsPlacmentSettings);
    EXPECT_EQ(HalvaneRemoteConfig::adsPlacmentSettings->at(0).status, "off");
    EXPECT_EQ(HalvaneSpace::HalvaneLocalization::GetLocalizedText("greeting"), "Served hello");
    EXPECT_EQ(HalvaneRemoteConfig::parsedEndTokens.size(), 1u);
    // The tier for "us" replaces only what it gives.
    EXPECT_EQ(HalvaneRemoteConfig::statusOfAdsTimeConfig, "tier_us");
    // The document gives 40 and 50, and the US tier gives 15 for after_start alone, so 40 becomes
    // 15 and 50 stays.
    EXPECT_EQ(HalvaneRemoteConfig::adsConfig.after_start, 15);
    EXPECT_EQ(HalvaneRemoteConfig::adsConfig.between_interstitial, 50);
    EXPECT_EQ(HalvaneManager::country, "us");
    EXPECT_EQ(HalvaneManager::countryCode, "US");
    // The request carried the application's version; the document's takes over after.
    EXPECT_EQ(backend->Requests()[0].path, "/configs/version/" + PublisherTest::GameId + "/0.1.0");
    EXPECT_EQ(HalvaneManager::appVersion, "1.2.3");
    // Compared with the served text itself, so a cache written from parsed values, with other
    // spacing or order, would fail.
    EXPECT_EQ(ReadFile(CacheName()), Document);
    EXPECT_EQ(h.log->Count(Engine::LogType::Error), 0u);
    ExpectNoSecretsLogged();
}

TEST_F(RemoteFetch, TheNextStartWithoutTheBackendRunsOnTheCache) {
    Serve(Mode::Normal);
    ASSERT_GE(StartAndWait(), 0);
    // Read before the double is destroyed, because the second start has to aim at the same port,
    // now with no listener.
    const std::string port = std::to_string(backend->port());
    backend.reset();

    // From here the test imitates a new process: statics and preferences are reset, then the paths
    // and the native bridge are set up again. The data directory is kept, and with it the cache
    // file.
    ResetStatics();
    Engine::PlayerPrefs::ResetForTests();
    Engine::Application::SetPersistentDataPath(dataDir.string());
    Engine::Application::SetDataPath(contentDir.string());
    Engine::NativeBridge::Configure(native, 1);
    // Loops over a copy of the roots, since destroying objects may change the world's own list.
    for (Engine::GameObject* root : std::vector<Engine::GameObject*>(h.world.roots())) h.world.Destroy(root);
    h.Step();
    PointAt("https://127.0.0.1:" + port);
    ASSERT_GE(StartAndWait(), 0);

    EXPECT_EQ(HalvaneManager::remoteConfig.battle_xp_reward, 200);
    EXPECT_EQ(HalvaneRemoteConfig::adsInternalSettings.interstitial_id, "served-int");
    // Country and version are not taken from the cache, although the cached document names version
    // 1.2.3. The application's 0.1.0 therefore stays, and with no country no tier is chosen, which
    // leaves "default".
    EXPECT_TRUE(HalvaneRemoteConfig::country.empty());
    EXPECT_TRUE(HalvaneRemoteConfig::version.empty());
    EXPECT_EQ(HalvaneManager::appVersion, "0.1.0");
    EXPECT_EQ(HalvaneRemoteConfig::statusOfAdsTimeConfig, "default");
    EXPECT_TRUE(h.log->Contains("[REMOTECONFIG] 1st remote config error: Error while fetching remote config from https://127.0.0.1:" +
                                port + "/configs/version/" + PublisherTest::GameId + "/0.1.0: "));
    ExpectNoSecretsLogged();
}

struct Fault {
    const char* name;
    Mode mode;
    // Texts the log must hold; "<port>" and "<plain>" stand for the double's ports.
    std::vector<std::string> logged;
    // Whether the mode should end with the served document applied and cached, or with the earlier
    // cache untouched.
    bool downloaded;
};

class FetchFault : public RemoteFetch, public ::testing::WithParamInterface<Fault> {
protected:
    std::string Fill(std::string text) const {
        for (auto [key, value] : {std::pair<std::string, int>{"<port>", backend->port()},
                                  std::pair<std::string, int>{"<plain>", backend->plainPort()}}) {
            for (auto at = text.find(key); at != std::string::npos; at = text.find(key))
                text.replace(at, key.size(), std::to_string(value));
        }
        return text;
    }
};

TEST_P(FetchFault, EndsTheStepWithTheBestConfigurationAtHand) {
    // Written before the start, as the cache has to be there when the fetch fails.
    WriteFile(CacheName(), Cached);
    Serve(GetParam().mode);
    ASSERT_GE(StartAndWait(600), 0);

    EXPECT_TRUE(HalvaneRemoteConfig::initialized);
    for (const std::string& text : GetParam().logged) EXPECT_TRUE(h.log->Contains(Fill(text))) << Fill(text);
    if (GetParam().downloaded) {
        // Checks just that the file changed, because MissingSection serves a document other than
        // the full one.
        EXPECT_NE(ReadFile(CacheName()), Cached);
        EXPECT_EQ(HalvaneRemoteConfig::adsInternalSettings.interstitial_id, "served-int");
        EXPECT_EQ(HalvaneManager::remoteConfig.battle_xp_reward, 200);
    } else {
        EXPECT_EQ(ReadFile(CacheName()), Cached);
        EXPECT_EQ(HalvaneRemoteConfig::adsInternalSettings.interstitial_id, "cached-int");
        EXPECT_EQ(HalvaneManager::remoteConfig.battle_xp_reward, 170);
        EXPECT_EQ(HalvaneManager::appVersion, "0.1.0");
    }
    // The cached internals stay in force unless a download brings its own.
    const bool servedInternals = GetParam().downloaded && GetParam().mode != Mode::MissingSection;
    // Http500 expects the cached false, and Redirect the served true. MissingSection expects false
    // although it downloads, because its document has no internals to replace the cached ones.
    EXPECT_EQ(HalvaneRemoteConfig::gameInternalSettings.rewarded_enabled, servedInternals);
    // The plain HTTP listener must not be contacted at all: an http address is turned down before
    // a request goes out.
    EXPECT_TRUE(backend->PlainRequests().empty());
    for (const auto& request : backend->RedirectRequests()) EXPECT_FALSE(request.HasHeader("Authorization"));
    // Without this, the loop above would also pass if no redirect had been followed and there was
    // nothing to look at.
    if (GetParam().mode == Mode::Redirect) {
        EXPECT_FALSE(backend->RedirectRequests().empty());
    }
    ExpectNoSecretsLogged();
}

const std::string FirstUrl = "https://127.0.0.1:<port>/configs/version/" + PublisherTest::GameId + "/0.1.0";

// Http500, Stall and Untrusted fail at the first request; Html200, HttpUrl and Oversized at the
// second. Texts ending in ": " stop where the details of the failure begin. MissingSection and
// Redirect still end with a download.
INSTANTIATE_TEST_SUITE_P(
    Modes, FetchFault,
    ::testing::Values(
        Fault{"Http500", Mode::Http500,
              {"[REMOTECONFIG] 1st remote config error: Error while fetching remote config from " + FirstUrl +
                   ": HTTP 500",
               "Problem with getting 1st remote config."},
              false},
        Fault{"Stall", Mode::Stall,
              {"[REMOTECONFIG] 1st remote config error: Error while fetching remote config from " + FirstUrl + ": ",
               "Problem with getting 1st remote config."},
              false},
        Fault{"Html200", Mode::Html200, {"[REMOTECONFIG] 2nd remote config is not valid JSON: "}, false},
        Fault{"HttpUrl", Mode::HttpUrl,
              {"[REMOTECONFIG] 2nd remote config error: Error while fetching remote config from "
               "http://127.0.0.1:<plain>/doc/config.json: ",
               "Problem with getting 2nd remote config from URL: http://127.0.0.1:<plain>/doc/config.json"},
              false},
        Fault{"Untrusted", Mode::Untrusted,
              {"[REMOTECONFIG] 1st remote config error: Error while fetching remote config from " + FirstUrl + ": ",
               "Problem with getting 1st remote config."},
              false},
        Fault{"Oversized", Mode::Oversized,
              {"[REMOTECONFIG] 2nd remote config error: Error while fetching remote config from "
               "https://127.0.0.1:<port>/doc/config.json: body exceeds 4096 bytes",
               "Problem with getting 2nd remote config from URL: https://127.0.0.1:<port>/doc/config.json"},
              false},
        Fault{"MissingSection", Mode::MissingSection,
              {"[REMOTECONFIG] 2nd remote config has no \"internals\" section; the one in force stays"}, true},
        Fault{"Redirect", Mode::Redirect, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
