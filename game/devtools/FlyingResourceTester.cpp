/*
 * Subscribes to finger presses while enabled and answers each one with a flight of gold icons. The
 * inventory's gold row is blocked from updating itself before the flight, counted up by one per
 * icon callback, and unblocked by the last callback.
 */
#include "game/devtools/FlyingResourceTester.h"

#include "engine/input/InputSystem.h"
#include "game/ui/UIFlyingResource.h"
#include "game/ui/UIInventory.h"

void FlyingResourceTester::OnEnable() {
    _fingerDownId = Engine::InputSystem::Current().fingerDown.Add([this](const Engine::Finger& f) { OnFingerDown(f); });
}

void FlyingResourceTester::OnDisable() {
    // An id of 0 means there is no subscription to remove.
    if (_fingerDownId) Engine::InputSystem::Current().fingerDown.Remove(_fingerDownId);
    _fingerDownId = 0;
}

void FlyingResourceTester::OnFingerDown(const Engine::Finger&) {
    UIInventory* inventory = UIInventory::instance.Get();
    if (!inventory) return;
    const Engine::Vector3 target = inventory->GetResourceRectPos(Resource::Type::Gold);
    inventory->ToggleBlockAutoUpdate(Resource::Type::Gold, true);
    // The callbacks run later and test this reference, since the inventory may be gone by then.
    Engine::Ref<UIInventory> held(inventory);
    UIFlyingResource::SpawnAndFly(
        Resource::Type::Gold, {0, 0}, {target.x, target.y}, IconCount,
        [held] {
            if (held) held->FakeIncreaseResourceCount(Resource::Type::Gold, 1);
        },
        [held] {
            if (held) held->ToggleBlockAutoUpdate(Resource::Type::Gold, false);
        },
        1.0f);
}
