#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/ui/UIProgressTile.h"

namespace Engine {
template <class T> class TypeBinding;
}

// The board of battle tiles on the level start panel: a token stands on the current level's tile and
// hops onto it after a won battle.
class UIProgressMap : public Engine::Component {
public:
    static constexpr float HopDelay = 1.0f;
    static constexpr float JumpPower = 0.45f;
    static constexpr float JumpSeconds = 0.15f;
    static constexpr float IdleWait = 3.0f;
    static constexpr float IdleRise = 1.25f;
    static constexpr float IdleLegSeconds = 0.15f;

    // Set when a battle was won, so the next map hops to the next tile.
    static inline bool animateNext = false;

    std::vector<Engine::Ref<UIProgressTile>> progressTiles;
    Engine::Ref<Engine::Transform> playerFigure;
    std::map<std::string, std::string> unitCardsMap;
    Engine::Ref<Engine::GameObject> playerJumpEffect;

    static void RegisterFields(Engine::TypeBinding<UIProgressMap>& b);
    static void ResetForTests() { animateNext = false; }

    void Setup();
    // Lays a unit's card on a tile, for the card collection of its hop.
    void PlaceCard(UIProgressTile& tile, const std::string& unitId);

private:
    void Hop(int current);
    void StartIdleLoop();
    void CollectCard(UIProgressTile& tile);

    std::map<const UIProgressTile*, Engine::Ref<Engine::GameObject>> _unlockableMap;
};
