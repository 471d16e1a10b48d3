#pragma once

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/base/resources/Resource.h"

// The HUD resource counters. Filled in by its own issue.
class UIInventory : public Engine::Component {
public:
    static inline Engine::Ref<UIInventory> instance;

    // Filled in by its own issue.
    Engine::Vector2 GetResourceRectPos(Resource::Type type) const {
        (void)type;
        return {};
    }
    // Filled in by its own issue.
    void ToggleBlockAutoUpdate(Resource::Type type, bool value) {
        (void)type;
        (void)value;
    }
    // Filled in by its own issue.
    void FakeIncreaseResourceCount(Resource::Type type, int increaseBy) {
        (void)type;
        (void)increaseBy;
    }
};
