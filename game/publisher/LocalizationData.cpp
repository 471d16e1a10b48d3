/*
 * Reads localization rows, each a code with its texts in up to thirteen languages. ListFromJson
 * walks the list and FromJson fills one row through TolerantJson, which is also where problems are
 * reported, so neither method returns an error of its own.
 */
#include "game/publisher/LocalizationData.h"

#include "game/publisher/TolerantJson.h"

#include <nlohmann/json.hpp>

namespace HalvaneSpace {

LocalizationData LocalizationData::FromJson(const Json& row) {
    LocalizationData data;
    const std::string where = "localization row";
    if (!row.is_object()) {
        TolerantJson::Report(where + " is not an object and was skipped");
        return data;
    }
    TolerantJson::Read(row, "code", data.code, where);
    // Pairs a JSON name with a pointer to the field it fills, so one loop serves all languages. A
    // further language needs its field and a line in this table.
    struct Text {
        const char* name;
        std::optional<std::string> LocalizationData::*field;
    };
    static const Text texts[] = {{"ar", &LocalizationData::ar}, {"de", &LocalizationData::de},
                                 {"en", &LocalizationData::en}, {"fr", &LocalizationData::fr},
                                 {"hi", &LocalizationData::hi}, {"it", &LocalizationData::it},
                                 {"jp", &LocalizationData::jp}, {"ko", &LocalizationData::ko},
                                 {"pt", &LocalizationData::pt}, {"ru", &LocalizationData::ru},
                                 {"sp", &LocalizationData::sp}, {"tr", &LocalizationData::tr},
                                 {"zh", &LocalizationData::zh}};
    // The expression groups as data.*(text.field), picking the field of this row that the table
    // entry points to.
    for (const Text& text : texts) TolerantJson::Read(row, text.name, data.*text.field, where);
    return data;
}

std::vector<LocalizationData> LocalizationData::ListFromJson(const Json& rows) {
    std::vector<LocalizationData> out;
    // The configuration reader passes only lists, so this check matters to other callers. They get
    // an empty vector, the same result as for an empty list.
    if (!rows.is_array()) {
        TolerantJson::Report("localization is not a list and was skipped");
        return out;
    }
    for (const auto& row : rows) out.push_back(FromJson(row));
    return out;
}

}  // namespace HalvaneSpace
