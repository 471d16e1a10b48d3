/*
 * Turns an index from an animation event into a pooled effect on a character. Awake finds the body
 * on this object or its parents, and CallEvent spawns the chosen effect and moves it to the bone
 * that the effect itself names.
 */
#include "game/presentation/animation/CharacterVFXEvent.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/base/character/CharacterBody.h"
#include "game/foundation/core/PoolManager.h"
#include "game/foundation/core/PoolableVFX.h"

void CharacterVFXEvent::RegisterFields(Engine::TypeBinding<CharacterVFXEvent>& b) {
    b.Field("vfxList", &CharacterVFXEvent::vfxList).Method("CallEvent", &CharacterVFXEvent::CallEvent);
}

void CharacterVFXEvent::Awake() { _body.Reset(GetComponentInParent<CharacterBody>()); }

void CharacterVFXEvent::CallEvent(int vfxToPlay) {
    if (vfxToPlay < 0 || vfxToPlay >= static_cast<int>(vfxList.size())) return;
    const Engine::TemplateRef& prefab = vfxList[static_cast<size_t>(vfxToPlay)];
    PoolableVFX* vfx = PoolManager::Spawn<PoolableVFX>(prefab, 1, 1);
    if (!vfx) return;
    vfx->Init(prefab);
    CharacterBody* body = _body.Get();
    Engine::Transform* bone = body ? body->GetBone(vfx->applicationBone) : nullptr;
    // Without a body or a matching bone the effect stays where the pool put it. Only the position
    // is set; the rotation is left alone.
    if (bone) vfx->transform().SetPosition(bone->position());
}
