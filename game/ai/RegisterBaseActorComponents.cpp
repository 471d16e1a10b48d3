/*
 * Adds the component types of the base's actors to the given registry, under strings equal to
 * their class names. The two behaviour trees have entries of their own because they are components
 * too, separate from the actors they steer.
 */
#include "game/ai/RegisterBaseActorComponents.h"

#include "game/ai/AIAnimal.h"
#include "game/ai/AIFarmer.h"
#include "game/ai/AIWorshipper.h"
#include "game/ai/AnimalBehaviourTree.h"
#include "game/ai/AnimalSpawner.h"
#include "game/ai/FarmerBehaviourTree.h"

void RegisterBaseActorComponents(Engine::ComponentRegistry& registry) {
    registry.Register<AIAnimal>("AIAnimal");
    registry.Register<AnimalBehaviourTree>("AnimalBehaviourTree");
    registry.Register<AnimalSpawner>("AnimalSpawner");
    registry.Register<AIFarmer>("AIFarmer");
    registry.Register<FarmerBehaviourTree>("FarmerBehaviourTree");
    registry.Register<AIWorshipper>("AIWorshipper");
}
