#pragma once

#include <cstdint>

#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/foundation/core/IUpdatable.h"
#include "game/publisher/RewardedAd.h"

class UIResourcePackAd;

// A rewarded pack in the world: a visual that jumps into view with a floating button above it, offered
// until an ad pays it, then away until a wall-clock second.
class RewardedAdPack : public RewardedAd, public IUpdatable {
public:
    static constexpr int PlayerLayer = 9;
    static constexpr float JumpPower = 0.75f;

    Engine::Ref<UIResourcePackAd> uiPack;
    // Unix second of GameTime::Now at which the pack comes back; 0 when none is scheduled.
    int64_t activateAt = 0;
    bool active = false;
    Engine::Ref<Engine::Transform> child;

    void Reward(bool success) override;
    void GameUpdate(float deltaTime) override;
    virtual void UpdateReward() {}
    virtual void SetupPackUI();
    virtual void Setup();

    void Activate();
    void Enable();
    void Jump(float duration, float delay);
    void Disable();
    void UpdateState();
    bool CanActivate() const { return !active; }
    bool IsActive() const { return active; }

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

protected:
    RewardedAdPack() = default;

private:
    void ToggleCollider(bool on);
};
