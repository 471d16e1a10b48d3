/*
 * Declares a component that turns the physics engine's enter, stay and exit events into calls of
 * replaceable functions, so users need no component class of their own.
 */
#pragma once

#include "engine/core/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"

#include <functional>

// A trigger volume that forwards contacts of the given layers to callbacks.
class WorldTrigger : public Engine::Component {
public:
    using Callback = std::function<void(Engine::Collider&)>;

    // The factories put the object into the current world and return its trigger.
    static WorldTrigger* CreateBox(Engine::Vector3 pos, Engine::Vector3 size);
    static WorldTrigger* CreateSphere(Engine::Vector3 pos, float radius);

    void Setup(int mask, Callback onEnter, Callback onStay, Callback onExit);
    void Clear();

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    // Stands in for an absent callback, so the three members can be called at any time.
    static void Nothing(Engine::Collider&) {}
    void Forward(const Callback& callback, Engine::Collider& other) const;

    Callback _onEnter = Nothing;
    Callback _onStay = Nothing;
    Callback _onExit = Nothing;
    // The first layer only.
    int _mask = 1;
};
