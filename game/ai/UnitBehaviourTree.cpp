/*
 * Builds a unit's decision tree from one top Selector, so the order of its children is their
 * priority. A check that succeeds keeps the fight and the final branch from running that tick.
 */
#include "game/ai/UnitBehaviourTree.h"

#include <memory>

#include "game/ai/AIUnit.h"
#include "game/ai/AttackBehaviour.h"
#include "game/ai/DefendBaseBehaviour.h"
#include "game/ai/GoToTargetBehaviour.h"
#include "game/ai/GuardBehaviour.h"
#include "game/ai/JustSummonedBehaviour.h"
#include "game/ai/MoveToAttackBaseBehaviour.h"
#include "game/ai/Selector.h"
#include "game/ai/StateCheckBehaviour.h"
#include "game/ai/StunCheckBehaviour.h"

using AIBehaviour::MakeNodes;
using AIBehaviour::Selector;

void UnitBehaviourTree::Awake() {
    _aiUnit = GetComponent<AIUnit>();
}

void UnitBehaviourTree::SetupTree(BehaviourType type) {
    // Looks the unit up here too, so that SetupTree also works when it is called before Awake.
    if (!_aiUnit) _aiUnit = GetComponent<AIUnit>();
    _type = type;
    AIUnit* unit = _aiUnit;
    auto fight = std::make_unique<Selector>(
        MakeNodes(std::make_unique<AttackBehaviour>(unit), std::make_unique<GoToTargetBehaviour>(unit)));
    std::unique_ptr<AIBehaviour::Node> last;
    // Guard gets a single node; the other types, Unset included, get the march with base defence
    // as its fallback.
    if (type == BehaviourType::Guard) {
        last = std::make_unique<GuardBehaviour>(unit);
    } else {
        last = std::make_unique<Selector>(MakeNodes(std::make_unique<MoveToAttackBaseBehaviour>(unit),
                                                    std::make_unique<DefendBaseBehaviour>(unit)));
    }
    // The fight comes before the last branch, so a unit marches or guards only when it neither
    // attacks nor approaches a target.
    Setup(std::make_unique<Selector>(MakeNodes(std::make_unique<StateCheckBehaviour>(unit),
                                               std::make_unique<JustSummonedBehaviour>(),
                                               std::make_unique<StunCheckBehaviour>(unit), std::move(fight),
                                               std::move(last))));
}
