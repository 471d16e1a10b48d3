#pragma once

#include "game/publisher/TolerantJson.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace HalvaneSpace {

// The four timing values an override may give; absent means no override.
class IAdsTimeSettings {
public:
    virtual ~IAdsTimeSettings() = default;
    virtual std::optional<int32_t> after_first_start() const = 0;
    virtual std::optional<int32_t> after_start() const = 0;
    virtual std::optional<int32_t> after_rewarded() const = 0;
    virtual std::optional<int32_t> between_interstitial() const = 0;
};

// A tier of countries with its own ad timing.
struct CountryTier : IAdsTimeSettings {
    std::string id;
    std::vector<std::string> countries;
    std::optional<int32_t> after_first_start_value;
    std::optional<int32_t> after_start_value;
    std::optional<int32_t> after_rewarded_value;
    std::optional<int32_t> between_interstitial_value;

    std::optional<int32_t> after_first_start() const override { return after_first_start_value; }
    std::optional<int32_t> after_start() const override { return after_start_value; }
    std::optional<int32_t> after_rewarded() const override { return after_rewarded_value; }
    std::optional<int32_t> between_interstitial() const override { return between_interstitial_value; }

    static CountryTier FromJson(const Json& tier);
};

// One entry of a campaign keyword's list.
struct TimeData {
    std::optional<int32_t> after_first_start;
    std::optional<int32_t> after_start;
    std::optional<int32_t> after_rewarded;
    // Read with the entry; nothing applies it.
    std::optional<int32_t> between_interstitial;
    std::optional<bool> disabel_interstitial;
    std::optional<bool> disabel_banner;
};

// A campaign object: every member is a keyword whose value should be a list of TimeData. The values
// stay as received, in document order, and are read when a keyword matches.
struct Campaign {
    std::vector<std::pair<std::string, Json>> keywords;

    // Throws std::runtime_error when the value is not a list of TimeData objects.
    static std::vector<TimeData> ReadTimeData(const std::string& keyword, const Json& value);
};

struct AdsAdditionalSettings {
    std::optional<std::vector<CountryTier>> countries;
    std::optional<std::vector<Campaign>> campaigns;

    static AdsAdditionalSettings FromJson(const Json& settings);
};

// The configuration's "ad_config" section; the overrides write into it.
struct HalvaneAdsConfig {
    int32_t after_start = 30;
    int32_t between_interstitial = 35;
    std::optional<std::vector<int32_t>> between_interstitial_array;
    int32_t after_rewarded = 45;
    int32_t after_first_start = 0;
    std::optional<AdsAdditionalSettings> additional_time_settings;
    bool test_ads = false;
    bool disabel_interstitial = false;
    bool disabel_banner = false;

    static HalvaneAdsConfig FromJson(const Json& section);
};

}  // namespace HalvaneSpace
