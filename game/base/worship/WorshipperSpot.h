#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"

class WorshipPlace;

// A place where one follower chants: free, reserved by a follower on its way, or active.
class WorshipperSpot : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> visualActive;
    Engine::Ref<Engine::GameObject> visualPassive;

    static void RegisterFields(Engine::TypeBinding<WorshipperSpot>& b);

    void Init(WorshipPlace* worshipPlace);
    void ToggleReserved(bool value) { _reserved = value; }
    // The owner recounts when the flag changes.
    void ToggleActive(bool value);

    bool Reserved() const { return _reserved; }
    bool Active() const { return _active; }

private:
    bool _reserved = false;
    bool _active = false;
    Engine::Ref<WorshipPlace> _owner;
};
