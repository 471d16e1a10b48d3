#pragma once

#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/time/Sequence.h"
#include "game/base/altars/Sacrificer.h"

// The volcano: flames burn while its Flames pile holds anything, and each time its ritual timer
// starts a stored chicken is thrown into the crater.
class VolcanoSacrificer : public Sacrificer {
public:
    Engine::Ref<Engine::ParticleSystem> ritualFlamesVfx;
    Engine::Ref<Engine::ParticleSystem> ritualFlamesOnOffVfx;

    static void RegisterFields(Engine::TypeBinding<VolcanoSacrificer>& b);

    void Init(Building* owner) override;
    void OnBuildingLevelUp(int32_t level) override;
    void OnProgressStateChanged(bool value) override;
    void FinalizeSacrificeSequence() override;
    void OnResourceAddedToPile(Engine::Transform* resourceTr) override;
    bool RemoveFromPile(SacrificialPile& pile) override;

    bool HasFlames();
    void CheckFlamesActive();
    bool FlamesActive() const { return _flamesActive; }

private:
    void ThrowChicken();

    Engine::Sequence _progressStartSequence;
    bool _hasSequence = false;
    bool _flamesActive = false;
};
