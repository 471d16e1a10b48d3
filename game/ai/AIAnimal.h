#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "game/base/resources/Resource.h"

// A wandering base animal. Filled in by its own issue.
class AIAnimal : public Engine::Component {
public:
    // The matching resource type is the animal type + 99.
    enum class Type : int32_t { Invalid = 0, Chicken = 1, Pig = 2, Sheep = 3 };

    // The animal carried as `type`; Invalid for a type that is no animal.
    static Type GetAnimalTypeByResourceType(Resource::Type type);

    // Takes the data of its kind. Filled in by its own issue.
    void Init(Type type) { (void)type; }
    // Filled in by its own issue.
    void OnStore() {}
    // Filled in by its own issue.
    void OnConsume() {}
};
