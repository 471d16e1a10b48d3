/*
 * Declares a component with one object reference per faction; asking for a faction whose reference
 * is unset leaves the others hidden.
 */
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "game/presentation/zones/Faction.h"

// Shows the child object of one faction.
class FactionObjectSwitcher : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> neutralObj;
    Engine::Ref<Engine::GameObject> playerObj;
    Engine::Ref<Engine::GameObject> enemyObj;

    static void RegisterFields(Engine::TypeBinding<FactionObjectSwitcher>& b);

    void Corrupt(Faction faction);
};
