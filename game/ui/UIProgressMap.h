#pragma once

// The level start panel's map of battle tiles. Filled in by its own issue.
class UIProgressMap {
public:
    // Set when a battle was won, so the next map hops to the next tile.
    static inline bool animateNext = false;

    static void ResetForTests() { animateNext = false; }
};
