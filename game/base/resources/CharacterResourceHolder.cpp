/*
 * Stacks the child transforms' meshes into columns, using their measured bounds. Update watches
 * the child list through instance ids and runs Layout when it changes, so adding or removing an
 * item takes no more than reparenting it. A child that merely changes size, or a new spacing,
 * takes effect at the next such change.
 */
#include "game/base/resources/CharacterResourceHolder.h"

#include <optional>

#include "engine/core/Bounds.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"

namespace {

// Starts from the first renderer's bounds instead of an empty box, which would pull the origin
// into the result. Empty when the object has no mesh renderer.
std::optional<Engine::Bounds> MeshBounds(const Engine::GameObject& object) {
    std::optional<Engine::Bounds> combined;
    for (Engine::MeshRenderer* renderer : object.GetComponentsInChildren<Engine::MeshRenderer>(true)) {
        if (!combined)
            combined = renderer->bounds();
        else
            combined->Encapsulate(renderer->bounds());
    }
    return combined;
}

} // namespace

void CharacterResourceHolder::RegisterFields(Engine::TypeBinding<CharacterResourceHolder>& b) {
    b.Field("spacing", &CharacterResourceHolder::spacing)
        .Field("maxHeight", &CharacterResourceHolder::maxHeight);
}

Engine::Vector3 CharacterResourceHolder::GetTopPosition() const {
    std::optional<Engine::Bounds> combined;
    for (Engine::Transform* child : transform().children()) {
        std::optional<Engine::Bounds> b = MeshBounds(child->gameObject());
        if (!b) continue;
        if (!combined)
            combined = b;
        else
            combined->Encapsulate(*b);
    }
    if (!combined) return transform().position();
    Engine::Vector3 top = combined->center;
    top.y += combined->extents.y;
    return top;
}

void CharacterResourceHolder::Update() {
    const std::vector<Engine::Transform*>& children = transform().children();
    const int count = static_cast<int>(children.size());
    if (count != _lastChildCount) {
        _lastChildCount = count;
        _lastChildHashes.clear();
        for (Engine::Transform* child : children)
            _lastChildHashes.push_back(child->gameObject().GetInstanceID());
        Layout();
        return;
    }
    bool reordered = false;
    // The count is unchanged, so the stored ids line up with the children by index; a swapped
    // child or a new order still shows up here.
    for (int i = 0; i < count; ++i) {
        const int hash = children[static_cast<size_t>(i)]->gameObject().GetInstanceID();
        if (_lastChildHashes[static_cast<size_t>(i)] != hash) {
            _lastChildHashes[static_cast<size_t>(i)] = hash;
            reordered = true;
        }
    }
    if (reordered) Layout();
}

void CharacterResourceHolder::Layout() {
    if (maxHeight <= 0) return;
    const std::vector<Engine::Transform*>& children = transform().children();
    const int total = static_cast<int>(children.size());
    int i = 0;
    float previousY = 0.0f;
    float previousHalf = 0.0f;
    for (Engine::Transform* child : children) {
        std::optional<Engine::Bounds> b = MeshBounds(child->gameObject());
        if (!b) continue;
        const float half = b->extents.y;
        const int column = i / maxHeight;
        // Integer division gives the last column's index: 7 children at 3 per column give 6 / 3 =
        // 2, so columns 0, 1 and 2 land at x = -1, 0 and 1.
        const float x = static_cast<float>(column) - 0.5f * static_cast<float>((total - 1) / maxHeight);
        // Adds both neighbours' half heights: after an item at 0 with half height 0.5, one with
        // 0.25 and a spacing of 0.1 sits at 0.85.
        const float y = i % maxHeight == 0 ? 0.0f : previousY + previousHalf + half + spacing;
        child->SetLocalPosition({x, y, 0.0f});
        previousY = y;
        previousHalf = half;
        ++i;
    }
}
