#pragma once

#include "game/base/resources/Resource.h"

#include <cstdint>
#include <vector>

// One saved building: its level and what is still to be paid of its current upgrade.
class BuildingSave {
public:
    int32_t index = 0;
    int32_t lvl = 0;
    std::vector<Resource> upgradeReq;

    template <class Self, class Visitor> static void Members(Self& self, Visitor& visit) {
        visit("index", self.index);
        visit("lvl", self.lvl);
        visit("upgradeReq", self.upgradeReq);
    }
};
