/*
 * Switches between three optional objects by hiding those that are set and then showing the one
 * that belongs to the requested faction.
 */
#include "game/presentation/zones/FactionObjectSwitcher.h"

void FactionObjectSwitcher::RegisterFields(Engine::TypeBinding<FactionObjectSwitcher>& b) {
    b.Field("neutralObj", &FactionObjectSwitcher::neutralObj)
        .Field("playerObj", &FactionObjectSwitcher::playerObj)
        .Field("enemyObj", &FactionObjectSwitcher::enemyObj);
}

void FactionObjectSwitcher::Corrupt(Faction faction) {
    // Hiding comes first, so an object assigned to two factions still ends up shown.
    for (const auto* ref : {&neutralObj, &playerObj, &enemyObj})
        if (Engine::GameObject* o = ref->Get()) o->SetActive(false);
    Engine::GameObject* shown = nullptr;
    switch (faction) {
        case Faction::Neutral: shown = neutralObj.Get(); break;
        case Faction::Player: shown = playerObj.Get(); break;
        case Faction::Enemy: shown = enemyObj.Get(); break;
    }
    if (shown) shown->SetActive(true);
}
