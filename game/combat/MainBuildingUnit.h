#pragma once

#include "engine/core/Event.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/combat/TowerUnit.h"

// The tower whose fall ends the battle: won when the enemy's falls, lost when the own one does.
class MainBuildingUnit : public TowerUnit {
public:
    static constexpr float StageDelaySeconds = 0.1f;
    static constexpr float EndDelaySeconds = 1.5f;
    static inline const Engine::Vector3 TowerViewOffset{0.0f, 27.0f, -27.0f};

    Engine::Event<> onBecameTargeted;

    static void RegisterFields(Engine::TypeBinding<MainBuildingUnit>& b);

    void OnTargeted(Unit* unit) override;
    void OnKilled() override;
    void DebugSetVisualStage(int32_t index);

private:
    void PlayDestroyedSequence();
};
