/*
 * Declares a component that listens to one altar and lets scene objects react to its progress
 * without code of their own.
 */
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/ui/AuthoredEvent.h"

class Sacrificer;

// Turns an altar's progress changes into two authored scene events.
class SacrificerRitualEvents : public Engine::Component {
public:
    Engine::Ref<Sacrificer> sacrificer;
    Engine::AuthoredEvent<> onProgressStarted;
    Engine::AuthoredEvent<> onProgressEnded;

    static void RegisterFields(Engine::TypeBinding<SacrificerRitualEvents>& b);

    void OnEnable() override;
    void OnDisable() override;

private:
    // Kept apart from the public field so that OnDisable detaches from the right altar.
    Engine::Ref<Sacrificer> _subscribed;
    // Zero means not subscribed.
    int _handler = 0;
};
