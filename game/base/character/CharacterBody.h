/*
 * Declares the model side of a character, which the character and its components use without
 * touching the animator or the skeleton directly. Bones, textures and the animator are authored
 * references, and the methods here cope with those left unset.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

// The visual model of a character: its animator, bone map and team textures.
class CharacterBody : public Engine::Component {
public:
    // Keys of the authored boneMap; give a new bone a new number instead of shifting the existing
    // ones.
    enum class Bone : int32_t {
        Root = 0,
        Spine = 1,
        Neck = 2,
        Head = 3,
        ShoulderLeft = 4,
        ShoulderRight = 5,
        ArmLeft = 6,
        ArmRight = 7,
        HandLeft = 8,
        HandRight = 9,
        PalmLeft = 10,
        PalmRight = 11,
        ThighLeft = 12,
        ThighRight = 13,
        LegLeft = 14,
        LegRight = 15,
        FootLeft = 16,
        FootRight = 17,
        // Where the character hangs its tool models.
        ToolHolder = 18
    };

    static const int walk_run;
    // Shader property that receives the team texture.
    static const std::string main;
    static const int attack_id;

    int32_t attackId = 0;
    // Texture names, one per team id.
    std::vector<std::string> teamColors;
    std::map<Bone, Engine::Ref<Engine::Transform>> boneMap;
    Engine::Ref<Engine::Animator> animator;

    // Null when the bone is not mapped.
    Engine::Transform* GetBone(Bone bone) const;
    // May be null; the setters below make that test themselves.
    Engine::Animator* GetAnimator() const { return animator.Get(); }
    // Takes an index into teamColors.
    void SetTeamColor(int team);
    // Direction is ignored; only the length of the input matters.
    void AnimateMovement(Engine::Vector3 input);
    void AnimateMovement(float ratio);
    void SetTrigger(const std::string& name);
    void SetTrigger(int id);
    void SetBool(const std::string& name, bool value);
    void SetFloat(const std::string& name, float value);

    void Awake() override;

    static void RegisterFields(Engine::TypeBinding<CharacterBody>& b);
};
