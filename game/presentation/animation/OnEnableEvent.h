#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/AuthoredEvent.h"

// Raises its event each time it is enabled.
class OnEnableEvent : public Engine::Component {
public:
    Engine::AuthoredEvent<> onEnable;

    static void RegisterFields(Engine::TypeBinding<OnEnableEvent>& b);

    void OnEnable() override { onEnable.Invoke(); }
    void DestroyThisComponent();
};
