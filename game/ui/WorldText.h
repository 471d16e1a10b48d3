#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"

// Pooled floating texts above world positions.
class WorldText {
public:
    // What the stub was last asked to show, for the callers' tests.
    struct SpawnRecord {
        int count = 0;
        std::string text;
        Engine::Vector3 pos;
        float fontSize = 0.0f;
    };
    static SpawnRecord& Spawned() {
        static SpawnRecord record;
        return record;
    }

    // Filled in by its own issue.
    static void Spawn(const std::string& text, Engine::Vector3 pos, Engine::Color color, float fontSize,
                      const std::string& iconName, bool withShadows) {
        (void)color, (void)iconName, (void)withShadows;
        SpawnRecord& record = Spawned();
        ++record.count;
        record.text = text;
        record.pos = pos;
        record.fontSize = fontSize;
    }

    static void ResetForTests() { Spawned() = SpawnRecord{}; }
};
