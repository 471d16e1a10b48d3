/*
 * Ties each foot's event method to a bone found once in Awake, with PlayAt doing the shared work.
 * Before Awake, or without stepDust, the event methods do nothing.
 */
#pragma once

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"

// Pooled dust at a character's feet, on the walk cycle's animation events.
class PlayFootstepVFX : public Engine::Component {
public:
    // Handed to the pool as the return delay when the dust starts.
    static constexpr float dustLifetime = 2.5f;

    Engine::Ref<Engine::Transform> _leftFootBone;
    Engine::Ref<Engine::Transform> _rightFootBone;
    Engine::TemplateRef stepDust;

    static void RegisterFields(Engine::TypeBinding<PlayFootstepVFX>& b);

    void Awake() override;
    void PlayLeftFoot() { PlayAt(_leftFootBone.Get()); }
    void PlayRightFoot() { PlayAt(_rightFootBone.Get()); }
    bool StepInCorruptedZone(Engine::Vector3 position) const {
        (void)position;
        return false;
    }

private:
    void PlayAt(Engine::Transform* bone);
};
