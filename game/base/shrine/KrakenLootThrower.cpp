/*
 * Throws the stored rewards as loot when the "ThrowLoot" animation event arrives or the bound
 * method is called. Both ways end in Throw, which launches single units with the player's
 * character as their target. The rewards are read but not used up, so every call throws the same
 * amounts until SetRewards replaces them.
 */
#include "game/base/shrine/KrakenLootThrower.h"

#include "engine/core/Random.h"
#include "game/base/character/Player.h"
#include "game/base/resources/Loot.h"
#include "game/foundation/core/The.h"

void KrakenLootThrower::RegisterFields(Engine::TypeBinding<KrakenLootThrower>& b) {
    b.Field("leftTentacle", &KrakenLootThrower::leftTentacle)
        .Field("rightTentacle", &KrakenLootThrower::rightTentacle)
        .Field("throwFrom", &KrakenLootThrower::throwFrom)
        .Method("ThrowLoot", &KrakenLootThrower::ThrowLoot);
}

bool KrakenLootThrower::OnAnimationEvent(const Engine::AnimationEvent& event) {
    if (event.functionName != "ThrowLoot") return false;
    ThrowLoot(event.intParameter);
    return true;
}

void KrakenLootThrower::ThrowLoot(int boneIndex) {
    // The tentacle's point is drawn but the loot leaves from `throwFrom`: which of the two the throw
    // should start at is not settled, and the draw keeps seeded runs in step either way.
    const float sideways = Engine::Random::Range(-1.0f, 1.0f);
    (void)boneIndex;
    (void)sideways;
    Throw(throwFrom ? throwFrom->position() : transform().position());
}

void KrakenLootThrower::Throw(Engine::Vector3 from) {
    // Without a player the loot is still thrown, only with no target.
    Engine::Transform* target = The::Player ? The::Player->GetCharacterTransform() : nullptr;
    for (const Resource& reward : _rewards) {
        if (reward.amount <= 1) continue;
        // Integer division: a reward of 10 gives 5 items of one unit per call.
        const int stacks = reward.amount / 2;
        for (int i = 0; i < stacks; ++i) {
            // Drawn in separate statements to fix their order; inside one expression it would be
            // unspecified, and seeded runs could differ between compilers.
            const float back = Engine::Random::Range(18.0f, 19.0f);
            const float right = Engine::Random::Range(-5.0f, 5.0f);
            const float up = Engine::Random::Range(20.0f, 21.0f);
            const Engine::Vector3 force = Engine::Vector3::back() * back + Engine::Vector3::right() * right +
                                          Engine::Vector3::up() * up;
            Loot::Spawn(reward.type, from, target, 1, true, force, 1.0f);
        }
    }
}
