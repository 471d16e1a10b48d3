/*
 * Turns a parsed configuration document into a record, section by section. Section looks up a
 * named part and checks its shape, FromJson hands it to the reader of that section's type, and the
 * plain top-level values are read last. Problems noticed here go to TolerantJson::Report instead
 * of being returned, so a caller can get a partly filled record and has to test each optional.
 */
#include "game/publisher/HalvaneRemoteJSONConfig.h"

#include "game/foundation/save/JsonRecord.h"

#include <nlohmann/json.hpp>

namespace HalvaneSpace {

namespace {

// A missing member or a null gives nullptr silently; only a wrong shape is reported. An empty
// object or list still counts as a section. The result points into the document, so it must not
// outlive it.
const Json* Section(const Json& document, const char* name, bool list) {
    const Json* value = JsonRecord::FindMember(document, name);
    if (!value || value->is_null()) return nullptr;
    if (list ? value->is_array() : value->is_object()) return value;
    TolerantJson::Report(std::string("section \"") + name + "\" is not " + (list ? "a list" : "an object") +
                         " and was skipped");
    return nullptr;
}

}  // namespace

HalvaneRemoteJSONConfig HalvaneRemoteJSONConfig::FromJson(const Json& document) {
    HalvaneRemoteJSONConfig c;
    if (!document.is_object()) {
        TolerantJson::Report("the configuration document is not a JSON object");
        return c;
    }
    // The tuning record has its own reader on the unordered form.
    if (const Json* s = Section(document, "game_config", false))
        c.game_config = RemoteGameConfig::FromJson(nlohmann::json::parse(s->dump()));
    if (const Json* s = Section(document, "game_settings", false)) c.game_settings = HalvaneGameSettings::FromJson(*s);
    if (const Json* s = Section(document, "internals", false)) c.internals = HalvaneGameInternals::FromJson(*s);
    if (const Json* s = Section(document, "ad_config", false)) c.ad_config = HalvaneAdsConfig::FromJson(*s);
    if (const Json* s = Section(document, "ad_internals", false)) c.ad_internals = HalvaneAdsInternals::FromJson(*s);
    // A bad row costs only itself: [{}, 5] yields one row and one report. A list with no usable
    // row still sets the member, to an empty vector, which differs from an absent section.
    if (const Json* s = Section(document, "ads_placements", true)) {
        std::vector<HalvaneAdsPlacments> rows;
        for (const Json& row : *s) {
            if (row.is_object()) rows.push_back(HalvaneAdsPlacments::FromJson(row));
            else TolerantJson::Report("an ads_placements row is not an object: " + TolerantJson::Quote(row));
        }
        c.ads_placements = std::move(rows);
    }
    if (const Json* s = Section(document, "localization", true)) c.localization = LocalizationData::ListFromJson(*s);
    const std::string where = "the configuration document";
    TolerantJson::Read(document, "version", c.version, where);
    TolerantJson::Read(document, "debug", c.debug, where);
    TolerantJson::Read(document, "mediation_debugger", c.mediation_debugger, where);
    TolerantJson::Read(document, "gdpr", c.gdpr, where);
    return c;
}

}  // namespace HalvaneSpace
