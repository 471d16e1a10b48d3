/*
 * Builds trigger volumes in code and filters their contacts. A factory creates the object, gives
 * it a collider marked as a trigger and adds the WorldTrigger; Setup then names the layers and
 * callbacks. Each contact event goes through Forward, which calls the matching callback only for a
 * collider on one of those layers.
 */
#include "game/foundation/core/WorldTrigger.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"

namespace {

Engine::GameObject* MakeObject(Engine::Vector3 pos) {
    Engine::GameObject* object = Engine::World::Current().CreateGameObject("WorldTrigger");
    object->transform().SetPosition(pos);
    return object;
}

} // namespace

WorldTrigger* WorldTrigger::CreateBox(Engine::Vector3 pos, Engine::Vector3 size) {
    Engine::GameObject* object = MakeObject(pos);
    auto* box = object->AddComponent<Engine::BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    // No callbacks are set yet, so contacts have no effect until the caller runs Setup.
    return object->AddComponent<WorldTrigger>();
}

WorldTrigger* WorldTrigger::CreateSphere(Engine::Vector3 pos, float radius) {
    Engine::GameObject* object = MakeObject(pos);
    auto* sphere = object->AddComponent<Engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = radius;
    return object->AddComponent<WorldTrigger>();
}

void WorldTrigger::Setup(int mask, Callback onEnter, Callback onStay, Callback onExit) {
    _mask = mask;
    // An empty callback becomes Nothing, because Forward calls without a check and calling an
    // empty std::function throws.
    _onEnter = onEnter ? std::move(onEnter) : Nothing;
    _onStay = onStay ? std::move(onStay) : Nothing;
    _onExit = onExit ? std::move(onExit) : Nothing;
}

// The mask and the collider stay, so a later Setup can put the same trigger to use again.
void WorldTrigger::Clear() {
    _onEnter = Nothing;
    _onStay = Nothing;
    _onExit = Nothing;
}

void WorldTrigger::Forward(const Callback& callback, Engine::Collider& other) const {
    if (Engine::LayerMask::Contains(_mask, other.layer())) callback(other);
}

void WorldTrigger::OnTriggerEnter(Engine::Collider& other) {
    Forward(_onEnter, other);
}
void WorldTrigger::OnTriggerStay(Engine::Collider& other) {
    Forward(_onStay, other);
}
void WorldTrigger::OnTriggerExit(Engine::Collider& other) {
    Forward(_onExit, other);
}
