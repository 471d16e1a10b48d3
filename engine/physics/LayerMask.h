#pragma once

#include <initializer_list>

namespace Engine {

// A set of physics layers (0..31) as bits of an int, as queries and the layer matrix take them.
struct LayerMask {
    static constexpr int Everything = ~0;
    static constexpr int Nothing = 0;

    // The mask of the given layers; layers outside 0..31 are left out.
    static int GetMask(std::initializer_list<int> layers) {
        int mask = 0;
        for (int layer : layers) mask |= LayerBit(layer);
        return mask;
    }
    static int LayerBit(int layer) { return layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0; }
    static bool Contains(int mask, int layer) { return (mask & LayerBit(layer)) != 0; }
};

} // namespace Engine
