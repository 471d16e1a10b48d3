#pragma once

#include <cstdint>

// One saved storage: its stored count.
class StorageSave {
public:
    int32_t index = 0;
    int32_t storage = 0;

    template <class Self, class Visitor> static void Members(Self& self, Visitor& visit) {
        visit("index", self.index);
        visit("storage", self.storage);
    }
};
