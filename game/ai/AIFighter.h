#pragma once

#include <array>

#include "game/ai/AICharacterUnit.h"

namespace Engine {
class Collider;
}

// The armies' fighting unit: attack animations by ability type, abilities only while standing, and
// an enemy fighter that is hit calls its neighbours in.
class AIFighter final : public AICharacterUnit {
public:
    static constexpr int NearbyTeammatesSize = 10;
    // Layer 12: the units' colliders.
    static constexpr int TeammateLayerMask = 4096;

    void Attack(Ability* ability, ITargetable* target) override;
    bool CanUseAbilities() override;
    void OnTargeted(Unit* attacker) override;

private:
    std::array<Engine::Collider*, NearbyTeammatesSize> _nearbyTeammates{};
};
