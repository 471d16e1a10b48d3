/*
 * Enters the shrine, its creature and the loot thrower in the registry, under names equal to their
 * class names.
 */
#include "game/base/shrine/RegisterShrineComponents.h"

#include "game/base/shrine/Kraken.h"
#include "game/base/shrine/KrakenLootThrower.h"
#include "game/base/shrine/KrakenShrine.h"

void RegisterShrineComponents(Engine::ComponentRegistry& registry) {
    registry.Register<KrakenShrine>("KrakenShrine");
    registry.Register<Kraken>("Kraken");
    registry.Register<KrakenLootThrower>("KrakenLootThrower");
}
