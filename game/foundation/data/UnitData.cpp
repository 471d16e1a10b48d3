/*
 * Makes a unit's id by lowering its asset name, so "OrcA" gives "orca".
 */
#include "game/foundation/data/UnitData.h"

#include <algorithm>
#include <cctype>

std::string UnitData::ToId() const {
    std::string id = assetName;
    // std::tolower is undefined for negative values other than EOF, hence the unsigned parameter.
    std::transform(id.begin(), id.end(), id.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return id;
}
