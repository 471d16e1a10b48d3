/*
 * Puts the services' configuration into force in layers: built-in values, then a local document,
 * then a downloaded one. RemoteConfigRoutine asks the backend first; that answer holds the flags,
 * the country and the address of the document, which a second request fetches. ApplyDocument
 * copies the sections present into the statics here, into HalvaneLocalization and into
 * HalvaneManager::remoteConfig. An accepted download is saved as the local document for later
 * starts. `initialized` means that the attempt has ended, whether or not it succeeded.
 */
#include "game/publisher/HalvaneRemoteConfig.h"

#include "engine/core/JsonNesting.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFiles.h"
#include "engine/platform/Resources.h"
#include "game/publisher/HalvaneConfig.h"
#include "game/publisher/HalvaneLocalization.h"
#include "game/publisher/HalvaneManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <exception>
#include <stdexcept>

namespace HalvaneSpace {

HalvaneRemoteJSONConfig HalvaneRemoteConfig::remoteJsonConfig;
HalvaneGameSettings HalvaneRemoteConfig::gameSettings;
HalvaneGameInternals HalvaneRemoteConfig::gameInternalSettings;
HalvaneAdsConfig HalvaneRemoteConfig::adsConfig;
HalvaneAdsInternals HalvaneRemoteConfig::adsInternalSettings;
std::optional<std::vector<HalvaneAdsPlacments>> HalvaneRemoteConfig::adsPlacmentSettings;
std::vector<AttributionLevelEndTokens> HalvaneRemoteConfig::parsedEndTokens;
std::string HalvaneRemoteConfig::version;
bool HalvaneRemoteConfig::debug = false;
bool HalvaneRemoteConfig::mediation_debugger = false;
bool HalvaneRemoteConfig::gdpr = false;
std::string HalvaneRemoteConfig::country;
std::string HalvaneRemoteConfig::countryCode;
// Tells which rule last changed the ad timings: "default" until a country tier's id or a campaign
// keyword replaces it.
std::string HalvaneRemoteConfig::statusOfAdsTimeConfig = "default";
bool HalvaneRemoteConfig::initialized = false;

namespace {

const char* Channel = "RemoteConfig";

// Works byte by byte. The unsigned char parameter matters: std::tolower is undefined for the
// negative values that a plain char above 127 can give.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Text of blanks alone has no first character to keep, and substr would throw if given npos as
    // its start.
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Names both the cached data file and the packaged resource. The app version is part of the name,
// so a document cached by one version is not picked up by another.
std::string CacheName(const std::string& gameId, const std::string& version) {
    return "GameConfig_" + gameId + "_" + version;
}

// Parses a document text; throws with the parser's message.
Json ParseDocument(const std::string& text) {
    // The depth is measured on the raw text, so a document nested too deeply is refused before a
    // tree is built from it.
    if (Engine::JsonNestsDeeperThan(text, Engine::kRecordJsonDepthLimit))
        throw std::runtime_error("the document nests lists and objects deeper than " +
                                 std::to_string(Engine::kRecordJsonDepthLimit) + " levels");
    return Json::parse(text);
}

}  // namespace

// Both configuration requests run under these same limits.
Engine::WebRequestOptions HalvaneRemoteConfig::RequestOptions() {
    const PublisherSettings& s = HalvaneConfig::settings();
    Engine::WebRequestOptions o;
    o.trustedCaFile = s.trustedCaFile;
    o.connectTimeoutSeconds = s.connectTimeoutSeconds;
    o.totalTimeoutSeconds = s.totalTimeoutSeconds;
    o.maxBodyBytes = s.maxBodyBytes;
    return o;
}

Engine::Routine HalvaneRemoteConfig::RemoteConfigRoutine() {
    // Runs before any request, so the game has its local settings while the download is under way
    // and keeps them if it fails.
    LoadLocalGameConfig(HalvaneConfig::gameId, Engine::Application::version());

    if (HalvaneConfig::settings().backendBaseUrl.empty()) {
        // A build without a backend runs on its local configuration; that is expected, not an error.
        Engine::Log::Warning(Channel, "[REMOTECONFIG] 1st remote config error: no backend address set");
        initialized = true;
        co_return;
    }

    // The success callback fills this through a reference. That holds because the variable lives
    // in this routine's frame, which stays in place while the request is awaited.
    std::string firstBody;
    co_await GetRemoteConfig(
        BuildRemoteConfigUrl(), true, [&firstBody](std::string body) { firstBody = std::move(body); },
        [](std::string error) { Engine::Log::Error(Channel, "[REMOTECONFIG] 1st remote config error: " + error); });
    // Covers a failed request, already logged by the error callback, as well as a successful
    // answer without a body.
    if (firstBody.empty()) {
        initialized = true;
        Engine::Log::Error(Channel, "Problem with getting 1st remote config.");
        co_return;
    }
    auto first = RemoteConfigResponse::Parse(firstBody);
    if (!first) {
        initialized = true;
        Engine::Log::Error(Channel, "[REMOTECONFIG] 1st remote config error: " + first.error());
        Engine::Log::Error(Channel, "Problem with getting 1st remote config.");
        co_return;
    }

    std::string secondBody;
    const std::string url = first->url;
    // Without an address the second request is skipped and the empty body leads into the failure
    // branch below.
    if (!url.empty()) {
        // With useAuth false the backend's token is not sent to the address named in the answer.
        co_await GetRemoteConfig(
            url, false, [&secondBody](std::string body) { secondBody = std::move(body); },
            [](std::string error) { Engine::Log::Error(Channel, "[REMOTECONFIG] 2nd remote config error: " + error); });
    }
    if (secondBody.empty()) {
        initialized = true;
        Engine::Log::Error(Channel, "Problem with getting 2nd remote config from URL: " + Engine::WebRequest::RedactUrl(url));
        co_return;
    }
    ApplyDownload(*first, secondBody);
    // Set after ApplyDownload, so code that waits for the flag finds the new settings complete.
    initialized = true;
}

void HalvaneRemoteConfig::ApplyDownload(const RemoteConfigResponse& first, const std::string& body) {
    // Parsed before anything changes: a body that is not a document keeps the configuration in force.
    Json parsed;
    try {
        parsed = ParseDocument(body);
        if (!parsed.is_object()) throw std::runtime_error("the text is not a JSON object");
    } catch (const std::exception& e) {
        Engine::Log::Error(Channel, std::string("[REMOTECONFIG] 2nd remote config is not valid JSON: ") + e.what());
        return;
    }
    try {
        // FromJson finishes before ApplyDocument is entered, so a conversion that throws leaves
        // every section as it was. ApplyDocument must precede the steps below: it may replace
        // `adsConfig`, which the country rules then adjust, and `gameSettings`, which holds the
        // token texts.
        ApplyDocument(HalvaneRemoteJSONConfig::FromJson(parsed), Source::Download);
        version = remoteJsonConfig.version;
        // After a download these flags come from the first answer; LoadLocalGameConfig takes them
        // from the document itself.
        debug = first.debug;
        mediation_debugger = first.mediation_debugger;
        gdpr = first.gdpr;
        country = first.country;
        countryCode = first.country_code;
        UpdateCountryTimeSettings(adsConfig.additional_time_settings, country);
        ParseAttributionLevelEndTokens();
        // Comes last, so a document that made an earlier step throw is not cached. The raw text is
        // saved, without the country's changes to `adsConfig`; those are worked out again after
        // the next download.
        EmbedConfig(body, HalvaneConfig::gameId);
    } catch (const std::exception& e) {
        Engine::Log::Exception(Channel, e.what(), "in HalvaneRemoteConfig.RemoteConfigRoutine");
    }
}

void HalvaneRemoteConfig::ApplyDocument(const HalvaneRemoteJSONConfig& document, Source source) {
    // A section the document lacks keeps the one in force (downloaded, cached, packaged or built-in).
    auto missing = [source](const char* name) {
        if (source == Source::Download)
            Engine::Log::Warning(Channel, std::string("[REMOTECONFIG] 2nd remote config has no \"") + name +
                                              "\" section; the one in force stays");
    };
    // Replaced as a whole, even when sections are absent. It can therefore lack a section that is
    // still in force in the statics below, so read settings from those statics.
    remoteJsonConfig = document;
    if (document.localization) HalvaneLocalization::Setup(*document.localization);
    else missing("localization");
    if (document.game_config) HalvaneManager::remoteConfig = *document.game_config;
    else missing("game_config");
    if (document.game_settings) gameSettings = *document.game_settings;
    else missing("game_settings");
    if (document.internals) gameInternalSettings = *document.internals;
    else missing("internals");
    if (document.ad_config) adsConfig = *document.ad_config;
    else missing("ad_config");
    if (document.ad_internals) adsInternalSettings = *document.ad_internals;
    else missing("ad_internals");
    if (document.ads_placements) adsPlacmentSettings = document.ads_placements;
    else missing("ads_placements");
}

void HalvaneRemoteConfig::LoadLocalGameConfig(const std::string& gameId, const std::string& version) {
    const std::string name = CacheName(gameId, version);
    std::string text;
    if (Engine::DataFiles::Exists(name)) {
        auto cached = Engine::DataFiles::ReadAllText(name);
        if (cached) text = std::move(*cached);
        else Engine::Log::Error(Channel, "LoadLocalGameConfig exception: " + cached.error());
    } else {
        Engine::Log::Info(Channel, "Local GameConfig for version " + version + " not found");
    }
    // Reached with empty text when the cached file is absent, unreadable or empty; the packaged
    // document is then tried under the same name.
    if (text.empty()) {
        auto packaged = Engine::Resources::LoadText(name);
        if (packaged) text = std::move(*packaged);
        else Engine::Log::Info(Channel, "Embedded GameConfig for version " + version + " not found");
    }
    // With neither document found, the built-in values stay.
    if (text.empty()) return;
    try {
        const Json parsed = ParseDocument(text);
        if (!parsed.is_object()) throw std::runtime_error("the text is not a JSON object");
        HalvaneRemoteJSONConfig document = HalvaneRemoteJSONConfig::FromJson(parsed);
        ApplyDocument(document, Source::Local);
        debug = document.debug;
        mediation_debugger = document.mediation_debugger;
        // The document gives this flag as text, while the first answer gives a bool. Case and
        // outer blanks are ignored, so " True " counts as true; other text, such as "1" or an
        // empty string, counts as false.
        gdpr = Lower(Trim(document.gdpr)) == "true";
    } catch (const std::exception& e) {
        Engine::Log::Error(Channel, std::string("LoadLocalGameConfig Resources exception: ") + e.what());
    }
}

// The name is built from the running app's version, as RemoteConfigRoutine does when it loads the
// local document, so the next start of this version finds the file. A failed write is logged and
// leaves the settings in force untouched.
void HalvaneRemoteConfig::EmbedConfig(const std::string& jsonString, const std::string& gameId) {
    auto written = Engine::DataFiles::WriteAllText(CacheName(gameId, Engine::Application::version()), jsonString);
    if (!written) Engine::Log::Error(Channel, "Save exception: " + written.error());
}

// Percent-encodes a query value byte by byte, keeping letters, digits and - _ . ~ as they are. "a
// b/c" becomes "a%20b%2Fc", and a two-byte UTF-8 letter becomes two escapes. The unsigned char
// keeps both hex indexes within 0 to 15.
std::string HalvaneRemoteConfig::EscapeDataString(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string HalvaneRemoteConfig::GetRemoteConfigUrl() {
    return BuildRemoteConfigUrl();
}

// Reads the device ids, install data and store name from HalvaneManager at the moment of the call,
// so they must be filled in beforehand. The request id is drawn anew each time, so do not expect
// two calls to return the same URL.
std::string HalvaneRemoteConfig::BuildRemoteConfigUrl() {
    const int requestId = Engine::Random::Range(100000000, 900000000);
    return HalvaneConfig::settings().backendBaseUrl + "/configs/version/" + HalvaneConfig::gameId + "/" +
           Engine::Application::version() + "?request_id=" + std::to_string(requestId) +
           "&device_idfa=" + EscapeDataString(HalvaneManager::deviceIDFA) +
           "&device_id=" + EscapeDataString(HalvaneManager::deviceId) +
           "&bundle_id=" + EscapeDataString(Engine::Application::identifier()) +
           "&init_app_ver=" + EscapeDataString(HalvaneManager::firstGameInstallAppVersion) +
           "&init_ts=" + std::to_string(HalvaneManager::firstGameInstallTime) +
           "&install_store=" + EscapeDataString(HalvaneManager::installStore);
}

// The address and callbacks are taken by value because they are used after the wait, when the
// caller's temporaries may be gone. One of the two callbacks is chosen by the result, and an empty
// one is skipped.
Engine::Routine HalvaneRemoteConfig::GetRemoteConfig(std::string url, bool useAuth,
                                                     std::function<void(std::string)> onSuccess,
                                                     std::function<void(std::string)> onError) {
    Engine::WebRequest::Headers headers;
    if (useAuth) headers.emplace_back("Authorization", "Bearer " + HalvaneManager::appToken);
    Engine::Task<Engine::WebResponse> request = Engine::WebRequest::Get(url, std::move(headers), RequestOptions());
    Engine::WebResponse response = co_await request;
    if (IsWebRequestError(response)) {
        // The query carries the device and advertising ids: only the redacted form is logged.
        if (onError)
            onError("Error while fetching remote config from " + Engine::WebRequest::RedactUrl(url) + ": " +
                    response.error);
    } else if (onSuccess) {
        onSuccess(std::move(response.body));
    }
}

bool HalvaneRemoteConfig::IsWebRequestError(const Engine::WebResponse& request) {
    return !request.ok;
}

// Compares whole codes without regard to case: "de" matches "DE" but not "DEU".
bool HalvaneRemoteConfig::FindLocalCountry(const std::vector<std::string>& countries, const std::string& country) {
    const std::string wanted = Lower(country);
    return std::any_of(countries.begin(), countries.end(), [&](const std::string& c) { return Lower(c) == wanted; });
}

// A match anywhere in the name is enough, without regard to case: the keyword "video" matches
// "Spring_VIDEO_2". An empty keyword matches every campaign.
bool HalvaneRemoteConfig::IsCampaignSetInGameSettings(const std::string& keyword, const std::string& campaign) {
    return Lower(campaign).find(Lower(keyword)) != std::string::npos;
}

// An absent value leaves the target alone, so a rule can override some timings and keep the rest.
void HalvaneRemoteConfig::SetIfHasValue(int32_t& target, const std::optional<int32_t>& value) {
    if (value) target = *value;
}

void HalvaneRemoteConfig::SetIfHasValue(bool& target, const std::optional<bool>& value) {
    if (value) target = *value;
}

void HalvaneRemoteConfig::AdsAdditonalTimeSettings(const IAdsTimeSettings& settings) {
    SetIfHasValue(adsConfig.after_first_start, settings.after_first_start());
    SetIfHasValue(adsConfig.after_start, settings.after_start());
    SetIfHasValue(adsConfig.after_rewarded, settings.after_rewarded());
    SetIfHasValue(adsConfig.between_interstitial, settings.between_interstitial());
}

void HalvaneRemoteConfig::UpdateCountryTimeSettings(const std::optional<AdsAdditionalSettings>& settings,
                                                    const std::string& country) {
    if (!settings || IsNullOrEmpty(settings->countries) || country.empty()) return;
    for (const CountryTier& tier : *settings->countries) {
        // The first tier that lists the country wins and ends the search, so the order of tiers
        // matters when a country is in several. Without a match both `adsConfig` and
        // `statusOfAdsTimeConfig` stay as they are.
        if (!FindLocalCountry(tier.countries, country)) continue;
        AdsAdditonalTimeSettings(tier);
        statusOfAdsTimeConfig = tier.id;
        return;
    }
}

void HalvaneRemoteConfig::UpdateCampaignTimeSettings(const std::optional<AdsAdditionalSettings>& settings,
                                                     const std::string& campaign) {
    if (!settings || IsNullOrEmpty(settings->campaigns) || campaign.empty()) return;
    for (const Campaign& object : *settings->campaigns) {
        for (const auto& [keyword, value] : object.keywords) {
            // Unlike the country tiers, the search goes on after a match, and later entries
            // override earlier ones value by value. If one match sets after_start to 30 and the
            // next sets it to 60, 60 remains; if the next leaves it out, 30 remains. The status
            // ends as the last keyword that supplied an entry.
            if (!IsCampaignSetInGameSettings(keyword, campaign)) continue;
            for (const TimeData& entry : Campaign::ReadTimeData(keyword, value)) {
                SetIfHasValue(adsConfig.after_first_start, entry.after_first_start);
                SetIfHasValue(adsConfig.after_start, entry.after_start);
                SetIfHasValue(adsConfig.after_rewarded, entry.after_rewarded);
                SetIfHasValue(adsConfig.disabel_interstitial, entry.disabel_interstitial);
                SetIfHasValue(adsConfig.disabel_banner, entry.disabel_banner);
                statusOfAdsTimeConfig = keyword;
            }
        }
    }
}

void HalvaneRemoteConfig::ParseAttributionLevelEndTokens() {
    if (!gameSettings.adjust_level_end_tokens) return;
    for (const std::string& text : *gameSettings.adjust_level_end_tokens) {
        const auto colon = text.find(':');
        // An entry needs exactly one colon: "12:abc" gives level 12 with token "abc", while "abc"
        // and "1:2:3" are skipped. Bad entries are passed over without a message, and the rest are
        // still read.
        if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos) continue;
        const std::string levelText = text.substr(0, colon);
        int32_t level = 0;
        auto [end, error] = std::from_chars(levelText.data(), levelText.data() + levelText.size(), level);
        // from_chars reports success for "12x" after reading 12, so the end position must be
        // checked too. It accepts no leading blank or plus sign, and a level beyond 32 bits, such
        // as "3000000000", comes back as an error.
        if (levelText.empty() || error != std::errc() || end != levelText.data() + levelText.size()) continue;
        parsedEndTokens.push_back({level, text.substr(colon + 1)});
    }
}

const std::vector<AttributionLevelEndTokens>& HalvaneRemoteConfig::GetParsedTokens() {
    return parsedEndTokens;
}

bool HalvaneRemoteConfig::IsGdprEnabled() {
    return gameInternalSettings.gdpr_enabled;
}

bool HalvaneRemoteConfig::IsGdprForEurope() {
    return gdpr;
}

// Combines two switches from different places: `gdpr_enabled` from the internals section and
// `gdpr` from the first answer or the local document. Both must be true. No stored answer of the
// player is looked at here.
bool HalvaneRemoteConfig::IsNotUserConsentSet() {
    return IsGdprEnabled() && IsGdprForEurope();
}

void HalvaneRemoteConfig::HandleDeserializationError(const std::string& message) {
    Engine::Log::Error(Channel, message);
}

// Resets the statics of this class. The localization and HalvaneManager::remoteConfig, which
// ApplyDocument also sets, are not touched here.
void HalvaneRemoteConfig::ResetForTests() {
    remoteJsonConfig = {};
    gameSettings = {};
    gameInternalSettings = {};
    adsConfig = {};
    adsInternalSettings = {};
    adsPlacmentSettings.reset();
    parsedEndTokens.clear();
    version.clear();
    debug = false;
    mediation_debugger = false;
    gdpr = false;
    country.clear();
    countryCode.clear();
    statusOfAdsTimeConfig = "default";
    initialized = false;
}

}  // namespace HalvaneSpace
