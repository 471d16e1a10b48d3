#pragma once

#include <array>

#include "game/combat/TickEffectApplier.h"

namespace Engine {
class Collider;
}

// Applies to every unit of the aura's chosen side within its radius of the initial target at each tick.
class RadiusTickEffectApplier : public TickEffectApplier {
public:
    static constexpr int TargetLayers = 6656;
    static std::array<Engine::Collider*, 40> result;

    RadiusTickEffectApplier(Ability* ability, ITargetable* target);

    std::span<ITargetable* const> GetTargets() override;

private:
    float _radius = 0.0f;
    int _auraTarget = 0;
};
