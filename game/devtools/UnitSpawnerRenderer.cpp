/*
 * Passes subscription on to the static preview registry and announces changes of the visual.
 */
#include "game/devtools/UnitSpawnerRenderer.h"

#include "game/devtools/EditorRenderer.h"

void UnitSpawnerRenderer::RegisterFields(Engine::TypeBinding<UnitSpawnerRenderer>& b) {
    b.Field("visual", &UnitSpawnerRenderer::visual);
}

void UnitSpawnerRenderer::SetVisualToRender(Engine::GameObject* newVisual) {
    visual = newVisual;
    // Raised after the assignment, because the registry's handler reads the visual back through
    // GetObjectToRender.
    _onRenderUpdateRequired.Invoke(this);
}

void UnitSpawnerRenderer::SubscribeForRendering() { EditorRenderer::AddToEditorRendering(this); }

void UnitSpawnerRenderer::UnsubscribeForRendering() { EditorRenderer::RemoveFromEditorRendering(this); }
