/*
 * Enrols the raycaster with its world's EventSystem while it is enabled, and marks the UISystem's
 * structure as touched on both changes.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UISystem.h"

namespace Engine {

void GraphicRaycaster::RegisterFields(TypeBinding<GraphicRaycaster>& b) {
    b.Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
}

void GraphicRaycaster::OnEnable() {
    world().GetOrAddService<UISystem>().TouchStructure();
    world().GetOrAddService<EventSystem>().AddRaycaster(this);
}

// Looks the services up without creating them, so a disable never adds one.
void GraphicRaycaster::OnDisable() {
    if (auto* system = world().FindService<UISystem>()) system->TouchStructure();
    if (auto* events = world().FindService<EventSystem>()) events->RemoveRaycaster(this);
}

}  // namespace Engine
