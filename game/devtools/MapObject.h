#pragma once

#include <random>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTraits.h"
#include "game/foundation/data/MapObjectVariantData.h"

// A decoration placeholder: with `weight` percent chance it becomes one of its variants, else it goes.
class MapObject : public Engine::Component {
public:
    static constexpr int DecorationLayer = 14;
    static constexpr float ColliderMinTop = 0.3f;

    Engine::AssetRef<MapObjectVariantData> variantData;
    float weight = 50.0f;

    static void RegisterFields(Engine::TypeBinding<MapObject>& b);

    // The copy made, or null when the placeholder was removed instead.
    Engine::GameObject* Spawn(std::mt19937& random, float size);
    void DestroyObject();
};
