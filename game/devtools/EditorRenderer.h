#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/devtools/IEditorRenderable.h"

// Previews registered renderables' visuals in the editor's scene view. The game has no editor, so the
// drawing never runs; the registry and its matrices are kept up to date.
class EditorRenderer : public Engine::Component {
public:
    struct RenderInfo {
        // Our renderers carry their primitive, so each mesh pairs with its own renderer's material.
        std::vector<Engine::PrimitiveType> meshes;
        std::vector<std::shared_ptr<Engine::Material>> mats;
        std::vector<Engine::Matrix4x4> matrices;
        int updateHandler = 0;
    };

    static void RegisterFields(Engine::TypeBinding<EditorRenderer>&) {}

    static void AddToEditorRendering(IEditorRenderable* renderable);
    static void RemoveFromEditorRendering(IEditorRenderable* renderable);
    static void UpdateRenderable(IEditorRenderable* renderable);
    // Null for a renderable not registered.
    static const RenderInfo* Find(IEditorRenderable* renderable);
    static size_t Count() { return _renderableMap.size(); }
    static void ResetForTests();

private:
    static std::map<IEditorRenderable*, RenderInfo> _renderableMap;
};
