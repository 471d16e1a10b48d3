/*
 * Binds OnClick by name for scene events.
 */
#include "game/ui/hud/UICombatInitiateButton.h"

#include "engine/scene/ComponentRegistry.h"

void UICombatInitiateButton::RegisterFields(Engine::TypeBinding<UICombatInitiateButton>& b) {
    b.Method("OnClick", &UICombatInitiateButton::OnClick);
}
