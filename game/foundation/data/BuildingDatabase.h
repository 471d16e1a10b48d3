#pragma once

#include <map>
#include <string>

#include "game/base/buildings/Building.h"

// Display names, info icons and info ids of the building kinds.
struct BuildingDatabase {
    std::map<Building::Type, std::string> buildingNames;
    std::map<Building::Type, std::string> buildingInfoIcon;
    std::map<Building::Type, std::string> buildingInfoId;
};
