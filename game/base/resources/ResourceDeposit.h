#pragma once

#include <cstdint>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTraits.h"
#include "engine/time/Routine.h"
#include "game/base/farms/IFarmable.h"
#include "game/base/resources/IGatherable.h"
#include "game/foundation/data/GatherableData.h"
#include "game/presentation/animation/FromToAnimation.h"

// A tree, rock or patch hit with the right tool: each accepted hit throws loot, the deposit is
// depleted after its hit count and regrows in full some time after its first hit.
class ResourceDeposit : public Engine::Component, public IGatherable, public IFarmable {
public:
    Engine::Event<> onResourceDepleted;
    Engine::AssetRef<GatherableData> data;
    Engine::Ref<Engine::GameObject> visualHolder;
    // Depleted (0) to full (last); exactly one is shown.
    std::vector<Engine::Ref<Engine::GameObject>> visualStages;
    Engine::Ref<Engine::ParticleSystem> hitFx;
    // Played while the deposit regrows; hits are refused for its whole duration.
    Engine::Ref<FromToAnimation> regrowAnim;

    static void RegisterFields(Engine::TypeBinding<ResourceDeposit>& b);

    bool Full() const { return _hitCount == 0; }
    const GatherableData* GetData() const { return data.get(); }
    bool IsDepleted() const { return _isDepleted; }
    int GetRemainingHitCount() const { return (data ? data->totalHitCount : 0) - _hitCount; }
    bool IsAvailable() override { return GetRemainingHitCount() > 0; }
    ToolType GetRequiredToolType() override { return data ? data->requiredToolType : ToolType::Invalid; }
    Engine::Transform* GetTransform() override { return &transform(); }

    void PlayerGather(Gatherer* gatherer) override;
    void OnFarm(AIFarmer* farmer) override;
    void FarmerGather(AIFarmer* farmer);
    void SetRespawnTimeFactor(float factor) override { _regenTimeFactor = factor; }
    void SetGatheringEnabled(bool value) { _gatheringEnabled = value; }
    void RestoreFull();

    // Seconds from the first hit to regrowth, from the remote setting and this deposit's factor.
    int64_t RegrowDuration() const;
    int HitCount() const { return _hitCount; }
    int64_t RegenTimestamp() const { return _regenTimestamp; }
    // The shown stage, or -1 with no stages.
    int VisualStageIndex() const;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool ReceiveHit();
    void Deplete();
    void UpdateVisualStage();
    void SpawnPhysicalLoot(Engine::Transform* flyTarget);
    void SpawnBotLoot(AIFarmer* farmer);
    Engine::Routine RegrowSequence();

    float _regenTimeFactor = 1.0f;
    int _hitCount = 0;
    int64_t _regenTimestamp = 0;
    bool _regrowSequencePlaying = false;
    bool _gatheringEnabled = true;
    bool _isDepleted = false;
    Engine::Ref<Engine::Collider> _collider;
    Engine::Ref<Engine::Animation> _animation;
};
