/*
 * Exposes the event and the removal method by name; DestroyThisComponent passes the component
 * itself to Destroy, not its object.
 */
#include "game/presentation/animation/OnEnableEvent.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

void OnEnableEvent::RegisterFields(Engine::TypeBinding<OnEnableEvent>& b) {
    b.Field("onEnable", &OnEnableEvent::onEnable).Method("DestroyThisComponent", &OnEnableEvent::DestroyThisComponent);
}

void OnEnableEvent::DestroyThisComponent() { world().Destroy(this); }
