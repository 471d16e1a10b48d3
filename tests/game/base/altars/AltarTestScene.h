/*
 * Builds a wired altar scene, so that a test names only the piles it cares about. AddAltar hangs
 * the altar, its interaction area, a reward pile and the sacrificial piles under the base, and
 * writes the amounts already landed into the save data. The test may then change the altar's
 * fields, and base->Init() comes last. The member pointers are there for the checks that follow.
 */
#pragma once

#include <string>
#include <vector>

#include "game/base/altars/Cauldron.h"
#include "game/base/altars/Sacrificer.h"
#include "game/base/altars/SacrificerAnimationsHandler.h"
#include "game/base/buildings/InteractionArea.h"
#include "game/base/storages/AnimalStorage.h"
#include "game/base/storages/ResourceStorage.h"
#include "tests/support/game/StorageTestScene.h"

namespace AltarTests {

using StorageTests::StorageWorld;

struct PileSetup {
    Resource::Type type = Resource::Type::Mushroom;
    Resource reward{Resource::Type::Bone, 3};
    int32_t landed = 0;
    int32_t minimum = 5;
    int32_t capacity = 20;
};

// One altar building under the base with its piles, a reward pile and an area; the base is not
// initialised yet, so a test can adjust the altar first.
class AltarWorld : public StorageWorld {
public:
    explicit AltarWorld(float frameDelta = 1.0f / 60.0f) : StorageWorld(frameDelta) {}

    // Returns the altar and leaves the other parts in the members, which a second call overwrites
    // with the newer altar's objects. B picks the building component, for tests that need a
    // Cauldron component and not just the type value.
    template <class A = Sacrificer, class B = Building>
    A* AddAltar(Building::Type type, const std::vector<PileSetup>& piles, int32_t elementIndex = 100) {
        Engine::GameObject* object = w.world.CreateGameObject("Altar", &base->transform());
        building = object->AddComponent<B>();
        building->type = type;
        building->elementIndex = elementIndex;
        building->interactionArea = Add<InteractionArea>("Area", &object->transform());
        A* altar = object->AddComponent<A>();
        handler = object->AddComponent<SacrificerAnimationsHandler>();
        reward = Add<ResourceStorage>("RewardPile", &object->transform());
        reward->storageType = Resource::Type::Bone;
        reward->elementIndex = elementIndex * 10 + 9;
        reward->capacity = 30;
        altar->rewardPile = reward;
        // Piles are numbered upwards from elementIndex * 10 + 1, while the reward pile has + 9: an
        // altar at 100 gets piles 1001, 1002 and so on, and a reward pile at 1009. A ninth pile
        // would land on the reward pile's save entry.
        int n = 1;
        for (const PileSetup& setup : piles) {
            Sacrificer::SacrificialPile pile;
            pile.resourceType = setup.type;
            pile.reward = setup.reward;
            pile.minResourceAmount = setup.minimum;
            pile.capacity = setup.capacity;
            Storage* storage = nullptr;
            if (Resource{setup.type, 0}.IsAnimal()) {
                auto* animals = Add<AnimalStorage>("AnimalPile", &object->transform());
                animals->storageHolder = Add<AnimalStorageHolder>("Holder", &animals->transform());
                animals->storageHolder->storageGridResolution = {3, 1, 2};
                animals->storageHolder->CalculateSlots();
                storage = animals;
            } else {
                storage = Add<ResourceStorage>("Pile", &object->transform());
            }
            storage->storageType = setup.type;
            storage->elementIndex = elementIndex * 10 + n++;
            // The landed amount goes into the save entry, not into the storage object, and tests
            // read it back from the pile after Init. The entry is looked up by elementIndex, which
            // therefore has to be set first.
            SaveController::Base().GetStorageSave(storage->elementIndex).storage = setup.landed;
            pile.pileStorage = storage;
            altar->sacrificialPiles.push_back(pile);
        }
        return altar;
    }

    Storage& PileStorage(Sacrificer& altar, size_t i) { return *altar.sacrificialPiles[i].pileStorage; }

    Building* building = nullptr;
    SacrificerAnimationsHandler* handler = nullptr;
    ResourceStorage* reward = nullptr;
};

} // namespace AltarTests
