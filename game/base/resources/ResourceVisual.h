#pragma once

#include <functional>

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "game/base/resources/Resource.h"

// The display model of a resource type, and the jumps that carry such models between points.
class ResourceVisual : public Engine::Component {
public:
    using OnComplete = std::function<void(Engine::Transform*)>;

    Resource::Type lootType = Resource::Type::Unset;

    static void RegisterFields(Engine::TypeBinding<ResourceVisual>& b);

    Resource GetLootElement() const { return {lootType, _amount}; }

    // The type's display template in `prefab` and a pooled copy or a new instance; null when the
    // type has none or it cannot be made.
    static Engine::Transform* GetVisual(Resource::Type type, bool pooled, Engine::TemplateRef& prefab);
    // A visual jumping from `jumpFrom` to `jumpTo`, parked again after `onComplete` when pooled; null
    // (and no sound) for a type without a display template.
    static Engine::Transform* SpawnAndFly(Resource::Type type, Engine::Vector3 jumpFrom,
                                          Engine::Vector3 jumpTo, bool randomiseRot, bool randomisePos,
                                          float delay, bool pooled, OnComplete onComplete);
    static void JumpTo(Engine::Transform* visual, Engine::Vector3 from, Engine::Vector3 to, bool randomiseRot,
                       bool randomisePos, float delay, float speed, OnComplete onComplete,
                       std::function<void()> onCompleteInternal);
    static void JumpToMoving(Engine::Transform* visual, Engine::Vector3 from, Engine::Transform* target,
                             bool randomiseRot, bool randomisePos, float delay, float speed,
                             OnComplete onComplete, std::function<void()> onCompleteInternal);

private:
    // Scale 0.2 at `from`, then the pop to full size and the spin every jump starts with.
    static void BeginJump(Engine::Transform& visual, Engine::Vector3 from, bool randomiseRot, float d);

    float _flyTimer = 0.0f;
    float _lifetime = 0.0f;
    int _amount = 0;
};
