/*
 * Keeps, for each registered renderable, a cached list of meshes, materials and world matrices
 * built from its current visual. Registering subscribes to the renderable's change event and
 * builds the first entry; each later event rebuilds that entry from scratch. The map holds raw
 * pointers, so a renderable has to be removed before it is destroyed.
 */
#include "game/devtools/EditorRenderer.h"

#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

std::map<IEditorRenderable*, EditorRenderer::RenderInfo> EditorRenderer::_renderableMap;

void EditorRenderer::AddToEditorRendering(IEditorRenderable* renderable) {
    if (!renderable || _renderableMap.count(renderable)) return;
    RenderInfo& info = _renderableMap[renderable];
    // The handler id is kept because it is the only way to unsubscribe on removal.
    info.updateHandler = renderable->OnRenderUpdateRequired().Add([](IEditorRenderable* r) { UpdateRenderable(r); });
    UpdateRenderable(renderable);
}

void EditorRenderer::RemoveFromEditorRendering(IEditorRenderable* renderable) {
    // The pointer is used only after it is found, so null or a second removal does nothing.
    auto it = _renderableMap.find(renderable);
    if (it == _renderableMap.end()) return;
    renderable->OnRenderUpdateRequired().Remove(it->second.updateHandler);
    _renderableMap.erase(it);
}

void EditorRenderer::UpdateRenderable(IEditorRenderable* renderable) {
    auto it = _renderableMap.find(renderable);
    if (it == _renderableMap.end()) return;
    RenderInfo& info = it->second;
    // Cleared before the visual is checked, so a renderable whose visual became null stays
    // registered with empty lists.
    info.meshes.clear();
    info.mats.clear();
    info.matrices.clear();
    Engine::GameObject* visual = renderable->GetObjectToRender();
    if (!visual) return;
    const auto meshes = visual->GetComponentsInChildren<Engine::MeshRenderer>();
    const auto skinned = visual->GetComponentsInChildren<Engine::SkinnedMeshRenderer>();
    for (auto* r : meshes) {
        info.meshes.push_back(r->shape());
        info.mats.push_back(r->sharedMaterial());
    }
    for (auto* r : skinned) {
        // Skinned meshes are previewed as a plain capsule with their own material.
        info.meshes.push_back(Engine::PrimitiveType::Capsule);
        info.mats.push_back(r->sharedMaterial());
    }
    // The visual is a template: its parts' world matrices are relative to its root.
    const Engine::Transform& at = renderable->RenderTransform();
    const Engine::Matrix4x4 own = Engine::Matrix4x4::TRS(at.position(), at.rotation(), at.lossyScale());
    // Same order as above, plain renderers first and then skinned ones, so one index fits all
    // three lists.
    for (auto* r : meshes) info.matrices.push_back(own * r->transform().localToWorldMatrix());
    for (auto* r : skinned) info.matrices.push_back(own * r->transform().localToWorldMatrix());
}

const EditorRenderer::RenderInfo* EditorRenderer::Find(IEditorRenderable* renderable) {
    auto it = _renderableMap.find(renderable);
    return it == _renderableMap.end() ? nullptr : &it->second;
}

void EditorRenderer::ResetForTests() {
    for (auto& [renderable, info] : _renderableMap) renderable->OnRenderUpdateRequired().Remove(info.updateHandler);
    _renderableMap.clear();
}
