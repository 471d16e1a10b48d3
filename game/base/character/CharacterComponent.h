#pragma once

#include <algorithm>
#include <limits>
#include <span>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

class Character;

// A small behaviour of a character that acts on the colliders around it. The character offers it the
// nearby colliders each physics step; returning true from DoAction means it acted and ends the step.
class CharacterComponent : public Engine::Component {
public:
    // Set by Init.
    Engine::Ref<Character> character;

    virtual void Init(Character* character);
    virtual bool CanDoAction() { return true; }
    // Mask of the layers this component reacts to.
    virtual int GetInteractionLayer() { return 1; }
    // The first entries of the character's buffer; true when the component acted.
    virtual bool DoAction(std::span<Engine::Collider* const> objectsNonAlloc) = 0;
    // Lower runs first; equal indices keep hierarchy order.
    virtual int GetOrderIndex() { return std::numeric_limits<int>::max(); }

    // For each collider in buffer order, the T on its object; colliders without one are skipped.
    template <class T>
    static std::vector<T*> FindInObjects(std::span<Engine::Collider* const> objectsNonAlloc) {
        std::vector<T*> found;
        for (Engine::Collider* collider : objectsNonAlloc) {
            if (!collider) continue;
            if (T* item = collider->GetComponent<T>()) found.push_back(item);
        }
        return found;
    }
};

// Helpers of the character components.
class CharacterComponentExtensions {
public:
    // The item whose transform is nearest to `from` among the first `size` items (all when negative);
    // the earlier one wins a tie; null for an empty list.
    template <class T>
    static T* GetClosestInteractable(const std::vector<T*>& items, Engine::Vector3 from, int size = -1) {
        const size_t count = size < 0 ? items.size() : std::min(items.size(), static_cast<size_t>(size));
        T* closest = nullptr;
        float closestSqr = 0.0f;
        for (size_t i = 0; i < count; ++i) {
            T* item = items[i];
            if (!item) continue;
            Engine::Transform* t = item->GetTransform();
            if (!t) continue;
            const float sqr = (t->position() - from).sqrMagnitude();
            if (!closest || sqr < closestSqr) {
                closest = item;
                closestSqr = sqr;
            }
        }
        return closest;
    }
};
