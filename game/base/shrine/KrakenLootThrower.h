#pragma once

#include <vector>

#include "engine/animation/AnimationEvent.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/base/resources/Resource.h"

// Throws the shrine creature's rewards at the player when its animation calls for it: about half of
// each reward per call, so the two tentacles together throw the whole.
class KrakenLootThrower : public Engine::Component, public Engine::IAnimationEventReceiver {
public:
    Engine::Ref<Engine::Transform> leftTentacle;
    Engine::Ref<Engine::Transform> rightTentacle;
    Engine::Ref<Engine::Transform> throwFrom;

    static void RegisterFields(Engine::TypeBinding<KrakenLootThrower>& b);

    void ThrowLoot(int boneIndex);
    void SetRewards(std::vector<Resource> rewards) { _rewards = std::move(rewards); }
    const std::vector<Resource>& rewards() const { return _rewards; }

    bool OnAnimationEvent(const Engine::AnimationEvent& event) override;

private:
    void Throw(Engine::Vector3 from);

    std::vector<Resource> _rewards;
};
