/*
 * Decides by a seeded draw whether a placeholder yields a decoration, and copies a randomly picked
 * variant into its place. The same generator serves both the draw and the pick, so the order of
 * calls determines the resulting map. A copy without a collider gets a capsule fitted to its
 * visible bounds, unless it is too low.
 */
#include "game/devtools/MapObject.h"

#include <algorithm>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/foundation/core/Extensions.h"
#include "game/foundation/core/Utils.h"

void MapObject::RegisterFields(Engine::TypeBinding<MapObject>& b) {
    b.Field("variantData", &MapObject::variantData).Field("weight", &MapObject::weight);
}

void MapObject::DestroyObject() { world().Destroy(&gameObject()); }

Engine::GameObject* MapObject::Spawn(std::mt19937& random, float size) {
    // With a weight of 50, a draw of 50 still spawns and 51 removes the placeholder.
    const int draw = Utils::RandomRange(random, 0, 100);
    // Variant data without variants has nothing to pick from: it counts as none.
    if (weight < static_cast<float>(draw) || !variantData || variantData->variants.empty()) {
        DestroyObject();
        return nullptr;
    }
    auto variant = Extensions::RandomSeeded(variantData->variants, random);
    if (!variant || !*variant) {
        DestroyObject();
        return nullptr;
    }
    Engine::Transform& placeholder = transform();
    // Only the position is multiplied by size; the scale comes from the placeholder.
    Engine::GameObject* copy = world().Instantiate(**variant, placeholder.localPosition() * size,
                                                   placeholder.rotation(), placeholder.parent());
    copy->transform().SetLocalScale(placeholder.lossyScale());

    if (copy->GetComponentInChildren<Engine::Collider>(true)) return copy;
    const Engine::Bounds bounds =
        Extensions::GetTotalBounds(copy->GetComponentsInChildren<Engine::MeshRenderer>(true));
    // Flat pieces whose top is at 0.3 or lower get no collider and keep their layer.
    if (bounds.max().y <= ColliderMinTop) return copy;
    auto* capsule = copy->AddComponent<Engine::CapsuleCollider>();
    capsule->center = copy->transform().InverseTransformPoint(bounds.center);
    capsule->height = bounds.size().y;
    // Extents of 1.0 and 0.5 give a radius of 0.8.
    capsule->radius = 0.8f * std::max(bounds.extents.x, bounds.extents.z);
    copy->SetLayer(DecorationLayer);
    return copy;
}
