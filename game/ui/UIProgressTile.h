#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace Engine {
template <class T> class TypeBinding;
}

// One battle level's tile on the progress map.
class UIProgressTile : public Engine::Component {
public:
    enum class State { Invalid = 0, Normal = 1, Completed = 2 };

    static constexpr float PunchSeconds = 0.15f;

    Engine::Ref<Engine::Transform> playerPlacement;
    Engine::Ref<Engine::Transform> cardPlacement;
    Engine::Ref<Engine::GameObject> tileHighlight;
    Engine::Ref<Engine::GameObject> stateNormal;
    Engine::Ref<Engine::GameObject> stateCompleted;

    static void RegisterFields(Engine::TypeBinding<UIProgressTile>& b);

    void Setup(int level);
    void Unlock();
    // Where the token stands and a card lies; the tile itself when unset.
    Engine::Transform& GetPlayerPlacement() const;
    Engine::Transform& GetCardPlacement() const;
    State state() const { return _state; }

private:
    void SetState(State state);

    State _state = State::Invalid;
};
