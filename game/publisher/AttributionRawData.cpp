/*
 * Writes the attribution fields as one compact JSON object, using an ordered type because the
 * default one would sort the keys alphabetically.
 */
#include "game/publisher/AttributionRawData.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace HalvaneSpace {

std::string AttributionRawData::ToJson() const {
    nlohmann::ordered_json j;
    j["adid"] = adid;
    j["network"] = network;
    j["adgroup"] = adgroup;
    j["campaign"] = campaign;
    j["creative"] = creative;
    j["clickLabel"] = clickLabel;
    j["trackerName"] = trackerName;
    j["trackerToken"] = trackerToken;
    j["costType"] = costType;
    // JSON has no infinity or NaN; such a cost is no cost.
    j["costAmount"] = std::isfinite(costAmount) ? costAmount : 0.0;
    j["costCurrency"] = costCurrency;
    j["fbInstallReferrer"] = fbInstallReferrer;
    j["tryCount"] = tryCount;
    // An indent of -1 keeps the output on one line. The replace handler substitutes invalid UTF-8
    // bytes, where the default handler would throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace HalvaneSpace
