#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/foundation/data/ObjectiveData.h"

// The ordered objectives of the base.
struct ObjectiveListData {
    std::vector<std::shared_ptr<const ObjectiveData>> objectives;

    // Editor aids: the duplicated objective assets and ids.
    std::string ValidationCheck() const;
    void PrintObjectivesIds() const;
};
