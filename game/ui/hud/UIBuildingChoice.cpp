/*
 * Binds the label by name for scene data.
 */
#include "game/ui/hud/UIBuildingChoice.h"

#include "engine/scene/ComponentRegistry.h"

void UIBuildingChoice::RegisterFields(Engine::TypeBinding<UIBuildingChoice>& b) {
    b.Field("label", &UIBuildingChoice::label);
}
