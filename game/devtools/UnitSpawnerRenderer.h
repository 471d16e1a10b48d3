/*
 * Links a component's enabled state to the preview registry. Enabling registers it, and the
 * registry then pulls the visual and the transform through the interface whenever the change event
 * is raised.
 */
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/devtools/IEditorRenderable.h"

// Shows a unit spawner's chosen unit in the editor preview while it is enabled.
class UnitSpawnerRenderer : public Engine::Component, public IEditorRenderable {
public:
    Engine::Ref<Engine::GameObject> visual;

    static void RegisterFields(Engine::TypeBinding<UnitSpawnerRenderer>& b);

    void SetVisualToRender(Engine::GameObject* newVisual);

    Engine::Event<IEditorRenderable*>& OnRenderUpdateRequired() override { return _onRenderUpdateRequired; }
    void SubscribeForRendering() override;
    void UnsubscribeForRendering() override;
    Engine::GameObject* GetObjectToRender() const override { return visual.Get(); }
    const Engine::Transform& RenderTransform() const override { return transform(); }

protected:
    void OnEnable() override { SubscribeForRendering(); }
    void OnDisable() override { UnsubscribeForRendering(); }
    // A repeated removal after OnDisable does nothing, and this one ensures that the registry
    // keeps no pointer to a destroyed component.
    void OnDestroy() override { UnsubscribeForRendering(); }

private:
    Engine::Event<IEditorRenderable*> _onRenderUpdateRequired;
};
