/*
 * Places a pooled dust effect at a foot bone when an event calls one of the two registered
 * methods.
 */
#include "game/presentation/effects/PlayFootstepVFX.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/base/character/CharacterBody.h"
#include "game/foundation/core/PoolManager.h"

void PlayFootstepVFX::RegisterFields(Engine::TypeBinding<PlayFootstepVFX>& b) {
    b.Field("stepDust", &PlayFootstepVFX::stepDust)
        .Method("PlayLeftFoot", &PlayFootstepVFX::PlayLeftFoot)
        .Method("PlayRightFoot", &PlayFootstepVFX::PlayRightFoot);
}

void PlayFootstepVFX::Awake() {
    CharacterBody* body = GetComponentInParent<CharacterBody>();
    // Without a body the bones stay unset and PlayAt does nothing.
    if (!body) return;
    _leftFootBone.Reset(body->GetBone(CharacterBody::Bone::FootLeft));
    _rightFootBone.Reset(body->GetBone(CharacterBody::Bone::FootRight));
}

void PlayFootstepVFX::PlayAt(Engine::Transform* bone) {
    if (!stepDust || !bone) return;
    auto* dust = PoolManager::Spawn<Engine::ParticleSystem>(stepDust, 1, 1);
    if (!dust) return;
    dust->transform().SetPosition(bone->position());
    dust->Play();
    // The return is requested right after Play, with dustLifetime as the delay, so no record of
    // running dust is needed here.
    PoolManager::ReturnObjectToPool(stepDust, dust, dustLifetime);
}
