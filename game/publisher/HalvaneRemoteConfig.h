#pragma once

#include "engine/platform/WebRequest.h"
#include "engine/time/Routine.h"
#include "game/publisher/HalvaneAdsConfig.h"
#include "game/publisher/HalvaneAdsInternals.h"
#include "game/publisher/HalvaneGameInternals.h"
#include "game/publisher/HalvaneGameSettings.h"
#include "game/publisher/HalvaneRemoteJSONConfig.h"
#include "game/publisher/RemoteConfigResponse.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace HalvaneSpace {

struct AttributionLevelEndTokens {
    int32_t endLevel = 0;
    std::string endToken;
    bool operator==(const AttributionLevelEndTokens&) const = default;
};

// The services' configuration document: the cached or packaged copy first, then the backend's in two
// HTTPS requests, cached and applied. Every outcome ends with `initialized` set and the best
// configuration at hand in force: downloaded, else cached, else packaged, else built-in.
class HalvaneRemoteConfig {
public:
    static HalvaneRemoteJSONConfig remoteJsonConfig;
    static HalvaneGameSettings gameSettings;
    static HalvaneGameInternals gameInternalSettings;
    static HalvaneAdsConfig adsConfig;
    static HalvaneAdsInternals adsInternalSettings;
    static std::optional<std::vector<HalvaneAdsPlacments>> adsPlacmentSettings;
    static std::vector<AttributionLevelEndTokens> parsedEndTokens;
    static std::string version;
    static bool debug;
    static bool mediation_debugger;
    static bool gdpr;
    static std::string country;
    static std::string countryCode;
    // "default", a country tier's id or a campaign keyword.
    static std::string statusOfAdsTimeConfig;
    // The step has finished, successfully or not.
    static bool initialized;

    static Engine::Routine RemoteConfigRoutine();
    static void LoadLocalGameConfig(const std::string& gameId, const std::string& version);
    // Written aside and renamed, under the application's own version.
    static void EmbedConfig(const std::string& jsonString, const std::string& gameId);
    static std::string GetRemoteConfigUrl();
    static std::string BuildRemoteConfigUrl();
    // One GET; exactly one of the callbacks (either may be empty) is called. Only the redacted URL
    // reaches the error text.
    static Engine::Routine GetRemoteConfig(std::string url, bool useAuth, std::function<void(std::string)> onSuccess,
                                           std::function<void(std::string)> onError);
    static bool IsWebRequestError(const Engine::WebResponse& request);

    static void UpdateCountryTimeSettings(const std::optional<AdsAdditionalSettings>& settings,
                                          const std::string& country);
    // A keyword value that is not a list of time settings throws, after the values before it applied.
    static void UpdateCampaignTimeSettings(const std::optional<AdsAdditionalSettings>& settings,
                                           const std::string& campaign);
    static bool FindLocalCountry(const std::vector<std::string>& countries, const std::string& country);
    static bool IsCampaignSetInGameSettings(const std::string& keyword, const std::string& campaign);
    static void AdsAdditonalTimeSettings(const IAdsTimeSettings& settings);
    static void SetIfHasValue(int32_t& target, const std::optional<int32_t>& value);
    static void SetIfHasValue(bool& target, const std::optional<bool>& value);

    static void ParseAttributionLevelEndTokens();
    static const std::vector<AttributionLevelEndTokens>& GetParsedTokens();

    static bool IsGdprEnabled();
    static bool IsGdprForEurope();
    static bool IsNotUserConsentSet();
    template <class T> static bool IsNullOrEmpty(const std::optional<std::vector<T>>& collection) {
        return !collection || collection->empty();
    }
    // Logs a skipped member of a document as an error.
    static void HandleDeserializationError(const std::string& message);

    // The request settings of the build: trust anchors, timeouts and the body cap.
    static Engine::WebRequestOptions RequestOptions();
    // URL-escapes a query value (unreserved characters kept, the rest %XX).
    static std::string EscapeDataString(const std::string& text);

    static void ResetForTests();

private:
    enum class Source { Local, Download };
    static void ApplyDocument(const HalvaneRemoteJSONConfig& document, Source source);
    // The download's steps after the second body arrived; every failure is logged, none escapes.
    static void ApplyDownload(const RemoteConfigResponse& first, const std::string& body);
};

}  // namespace HalvaneSpace
