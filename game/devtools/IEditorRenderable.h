#pragma once

#include "engine/core/Event.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

// Something whose chosen visual the editor preview draws at its own place.
class IEditorRenderable {
public:
    virtual ~IEditorRenderable() = default;

    // Raised with the renderable when its visual changed.
    virtual Engine::Event<IEditorRenderable*>& OnRenderUpdateRequired() = 0;
    virtual void SubscribeForRendering() = 0;
    virtual void UnsubscribeForRendering() = 0;
    // The object whose meshes are drawn, or null.
    virtual Engine::GameObject* GetObjectToRender() const = 0;
    // Where the visual is drawn.
    virtual const Engine::Transform& RenderTransform() const = 0;
};
