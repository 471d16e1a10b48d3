/*
 * Passes a character's look on to the engine: movement and triggers go to the animator, the team
 * texture to the skinned renderers. Nothing is cached, so renderers are looked up on each call and
 * parts added later are included. The animator calls do nothing while no animator is assigned.
 */
#include "game/base/character/CharacterBody.h"

#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/SkinnedMeshRenderer.h"

const int CharacterBody::walk_run = Engine::Animator::StringToHash("Walk_Run");
const std::string CharacterBody::main = "_MainTex";
const int CharacterBody::attack_id = Engine::Animator::StringToHash("Attack_Id");

void CharacterBody::Awake() {
    // The argument includes inactive children, so parts that are shown later cast no shadows
    // either.
    for (auto* renderer : GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true))
        renderer->shadowCastingMode = Engine::ShadowCastingMode::Off;
}

// A mapped bone whose reference is empty also gives null, so callers test the result once for both
// cases.
Engine::Transform* CharacterBody::GetBone(Bone bone) const {
    auto it = boneMap.find(bone);
    return it == boneMap.end() ? nullptr : it->second.Get();
}

void CharacterBody::SetTeamColor(int team) {
    if (teamColors.empty()) return;
    // An unknown team keeps the present texture: with three entries, ids 0 to 2 are accepted.
    if (team < 0 || static_cast<size_t>(team) >= teamColors.size()) return;
    // A property block overrides the texture per renderer and leaves the shared material, and so
    // other characters using it, untouched.
    Engine::MaterialPropertyBlock block;
    block.SetTexture(main, teamColors[static_cast<size_t>(team)]);
    for (auto* renderer : GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true))
        renderer->SetPropertyBlock(block);
}

void CharacterBody::AnimateMovement(Engine::Vector3 input) {
    if (!animator) return;
    animator->SetBool("Move", input.sqrMagnitude() > 0.0f);
    // The length is passed on unscaled: an input of (3, 0, 4) sets Walk_Run to 5.
    animator->SetFloat(walk_run, input.magnitude());
}

void CharacterBody::AnimateMovement(float ratio) {
    if (!animator) return;
    // Zero or a negative ratio clears Move, though the ratio itself is still handed to the
    // animator unchanged.
    animator->SetBool("Move", ratio > 0.0f);
    animator->SetFloat(walk_run, ratio);
}

void CharacterBody::SetTrigger(const std::string& name) {
    if (animator) animator->SetTrigger(name);
}

void CharacterBody::SetTrigger(int id) {
    if (animator) animator->SetTrigger(id);
}

void CharacterBody::SetBool(const std::string& name, bool value) {
    if (animator) animator->SetBool(name, value);
}

void CharacterBody::SetFloat(const std::string& name, float value) {
    if (animator) animator->SetFloat(name, value);
}

void CharacterBody::RegisterFields(Engine::TypeBinding<CharacterBody>& b) {
    b.Field("attackId", &CharacterBody::attackId)
        .Field("teamColors", &CharacterBody::teamColors)
        .Field("animator", &CharacterBody::animator)
        .Field("boneMap", &CharacterBody::boneMap);
}
