/*
 * Builds a farmer's tree and picks its work time by the kind of farmer. The root selector tries
 * the summoning pause, then unloading, then field work. In the last two a condition node opens a
 * sequence, and the selector behind it travels first and turns to the actual job when travelling
 * fails.
 */
#include "game/ai/FarmerBehaviourTree.h"

#include <memory>

#include "game/ai/AIFarmer.h"
#include "game/ai/GatherBehaviour.h"
#include "game/ai/JustSummonedBehaviour.h"
#include "game/ai/OffloadBehaviour.h"
#include "game/ai/Selector.h"
#include "game/ai/Sequence.h"
#include "game/ai/StorageFullBehaviour.h"
#include "game/ai/TargetBehaviour.h"
#include "game/ai/TravellingBehaviour.h"
#include "game/publisher/HalvaneManager.h"

void FarmerBehaviourTree::SetupTree(AIFarmer* farmer) {
    using namespace AIBehaviour;
    _farmer = farmer;
    const HalvaneSpace::RemoteGameConfig& remote = HalvaneSpace::HalvaneManager::remoteConfig;
    // A null farmer gets the resource farmer's duration.
    const float workDuration = farmer && farmer->IsAnimalFarmer() ? remote.animal_farmer_gather_duration
                                                                   : remote.resource_farmer_gather_duration;
    // Each branch gets its own TravellingBehaviour, because a node has one owner and one parent.
    auto unload = std::make_unique<Sequence>(MakeNodes(
        std::make_unique<StorageFullBehaviour>(farmer),
        std::make_unique<Selector>(MakeNodes(std::make_unique<TravellingBehaviour>(farmer),
                                             std::make_unique<OffloadBehaviour>(farmer)))));
    auto work = std::make_unique<Sequence>(MakeNodes(
        std::make_unique<TargetBehaviour>(farmer),
        std::make_unique<Selector>(MakeNodes(std::make_unique<TravellingBehaviour>(farmer),
                                             std::make_unique<GatherBehaviour>(farmer, workDuration)))));
    // The order is the priority: JustSummonedBehaviour succeeds during the first second, which
    // ends the selector before either job is looked at.
    Setup(std::make_unique<Selector>(
        MakeNodes(std::make_unique<JustSummonedBehaviour>(), std::move(unload), std::move(work))));
}
