#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "game/base/buildings/BuildingComponent.h"
#include "game/base/farms/IFarmable.h"

// The spots of a farm building: one more group shown per building level, and the worship bonus that
// makes them regrow faster, with its rain.
class FarmField : public BuildingComponent {
public:
    struct FarmablesPerLevel {
        std::vector<Engine::Ref<Engine::GameObject>> farmableObjects;
    };

    static constexpr float REGROWTH_BOOST_FX_INTERVAL = 15.0f;

    // Group i is shown from building level i + 1.
    std::vector<FarmablesPerLevel> farmablesPerLevel;
    Engine::Ref<Engine::ParticleSystem> regrowthBoostFx;

    static void RegisterFields(Engine::TypeBinding<FarmField>& b);

    int32_t Priority() const override { return std::numeric_limits<int32_t>::max(); }
    void Init(Building* owner) override;
    void Refresh() override;
    bool CanDoAction() const override { return false; }
    bool DoAction() override { return false; }

    // Every shown farmable gets the field's last factor; those ready to be worked are returned.
    std::vector<IFarmable*> GetAvailableFarmables();
    void SetRespawnTimeFactor(float factor);
    void CheckUpdateFarmables(int32_t level);

    bool IsRegrowthBoosted() const { return _regrowthBoosted; }
    float RespawnTimeFactor() const { return _respawnTimeFactor; }

    void Update() override;

private:
    void FindFarmables();

    std::vector<Engine::Ref<IFarmable>> _farmables;
    // Kept so farmables shown later regrow as fast as the ones shown when the factor came.
    float _respawnTimeFactor = 1.0f;
    bool _factorGiven = false;
    bool _regrowthBoosted = false;
    float _regrowthBoostFxTimer = REGROWTH_BOOST_FX_INTERVAL;
};
