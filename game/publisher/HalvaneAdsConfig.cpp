/*
 * Turns the "ad_config" section into typed settings. HalvaneAdsConfig::FromJson reads the flat
 * values and hands "additional_time_settings" to AdsAdditionalSettings::FromJson, which builds the
 * country tiers and campaigns through ListOf. Misshapen lists and entries met on that path are
 * reported and skipped. Campaign values are only stored there; ReadTimeData parses them later and
 * throws on a wrong shape, so a bad campaign does not stop the rest from loading.
 */
#include "game/publisher/HalvaneAdsConfig.h"

#include "game/foundation/save/JsonRecord.h"

#include <stdexcept>

namespace HalvaneSpace {

using TolerantJson::Read;

namespace {

// Folds three cases into nullptr: the parent is not an object, the member is missing, or it is an
// explicit JSON null. The pointer is borrowed, so use it only while the parent is alive and
// unchanged.
const Json* Member(const Json& object, const char* name) {
    if (!object.is_object()) return nullptr;
    const Json* value = JsonRecord::FindMember(object, name);
    return value && !value->is_null() ? value : nullptr;
}

// A missing or non-list member gives nullopt, while [] gives a present, empty vector. Bad entries
// are dropped one by one: [{...}, 5, {...}] yields two elements and one report, so positions in
// the result need not match the document.
template <class T, class F>
std::optional<std::vector<T>> ListOf(const Json& object, const char* name, const std::string& where, F read) {
    const Json* list = Member(object, name);
    if (!list) return std::nullopt;
    if (!list->is_array()) {
        TolerantJson::Report(where + " member \"" + name + "\" is not a list and was skipped");
        return std::nullopt;
    }
    std::vector<T> out;
    for (const Json& item : *list) {
        if (!item.is_object()) {
            TolerantJson::Report(where + " member \"" + name + "\" holds an entry that is not an object: " +
                                 TolerantJson::Quote(item));
            continue;
        }
        out.push_back(read(item));
    }
    return out;
}

}  // namespace

CountryTier CountryTier::FromJson(const Json& tier) {
    CountryTier t;
    const std::string where = "country tier";
    Read(tier, "id", t.id, where);
    Read(tier, "countries", t.countries, where);
    // The fields end in "_value" because the bare names are taken by the accessors that
    // IAdsTimeSettings requires; the JSON keys use the bare names.
    Read(tier, "after_first_start", t.after_first_start_value, where);
    Read(tier, "after_start", t.after_start_value, where);
    Read(tier, "after_rewarded", t.after_rewarded_value, where);
    Read(tier, "between_interstitial", t.between_interstitial_value, where);
    return t;
}

// Strict where ListOf is tolerant: one bad entry throws and discards those already read, so the
// caller gets the whole list or nothing. An empty list is valid and returns an empty vector.
std::vector<TimeData> Campaign::ReadTimeData(const std::string& keyword, const Json& value) {
    if (!value.is_array())
        throw std::runtime_error("campaign \"" + keyword + "\" is not a list of time settings: " +
                                 TolerantJson::Quote(value));
    std::vector<TimeData> out;
    for (const Json& entry : value) {
        if (!entry.is_object())
            throw std::runtime_error("campaign \"" + keyword + "\" holds an entry that is not an object: " +
                                     TolerantJson::Quote(entry));
        // A fresh object per entry keeps an absent member unset instead of inheriting the previous
        // entry's value.
        TimeData d;
        const std::string where = "campaign \"" + keyword + "\"";
        Read(entry, "after_first_start", d.after_first_start, where);
        Read(entry, "after_start", d.after_start, where);
        Read(entry, "after_rewarded", d.after_rewarded, where);
        Read(entry, "between_interstitial", d.between_interstitial, where);
        Read(entry, "disabel_interstitial", d.disabel_interstitial, where);
        Read(entry, "disabel_banner", d.disabel_banner, where);
        out.push_back(d);
    }
    return out;
}

AdsAdditionalSettings AdsAdditionalSettings::FromJson(const Json& settings) {
    AdsAdditionalSettings s;
    const std::string where = "additional_time_settings";
    s.countries = ListOf<CountryTier>(settings, "countries", where, CountryTier::FromJson);
    s.campaigns = ListOf<Campaign>(settings, "campaigns", where, [](const Json& object) {
        Campaign c;
        // {"a": [...], "b": 7} becomes two pairs, the 7 included; its wrong type shows up only
        // when ReadTimeData is given that value.
        for (auto it = object.begin(); it != object.end(); ++it) c.keywords.emplace_back(it.key(), it.value());
        return c;
    });
    return s;
}

HalvaneAdsConfig HalvaneAdsConfig::FromJson(const Json& section) {
    HalvaneAdsConfig c;
    const std::string where = "ad_config";
    Read(section, "after_start", c.after_start, where);
    Read(section, "between_interstitial", c.between_interstitial, where);
    Read(section, "between_interstitial_array", c.between_interstitial_array, where);
    Read(section, "after_rewarded", c.after_rewarded, where);
    Read(section, "after_first_start", c.after_first_start, where);
    // A value that is not an object leaves the optional empty, and reading goes on with the
    // members below.
    if (const Json* extra = Member(section, "additional_time_settings")) {
        if (extra->is_object())
            c.additional_time_settings = AdsAdditionalSettings::FromJson(*extra);
        else
            TolerantJson::Report(where + " member \"additional_time_settings\" is not an object and was skipped");
    }
    Read(section, "test_ads", c.test_ads, where);
    Read(section, "disabel_interstitial", c.disabel_interstitial, where);
    Read(section, "disabel_banner", c.disabel_banner, where);
    return c;
}

}  // namespace HalvaneSpace
