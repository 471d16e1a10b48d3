#pragma once

#include "game/publisher/TolerantJson.h"

#include <optional>
#include <string>
#include <vector>

namespace HalvaneSpace {

// One row of the configuration's "localization" table: a key and its texts. A text the row lacks stays
// empty (absent), which differs from an empty text.
struct LocalizationData {
    std::string code;
    std::optional<std::string> ar, de, en, fr, hi, it, jp, ko, pt, ru, sp, tr, zh;

    // Read tolerantly: member names ignoring letter case; a member of the wrong type is logged and
    // skipped.
    static LocalizationData FromJson(const Json& row);
    static std::vector<LocalizationData> ListFromJson(const Json& rows);
};

}  // namespace HalvaneSpace
