#pragma once

#include "engine/scene/Component.h"
#include "game/base/controls/GameCamera.h"

namespace Engine {
template <class T> class TypeBinding;
}

// A trigger zone that switches the view while the player's character is inside.
class CameraZoneTrigger : public Engine::Component {
public:
    static constexpr int PlayerLayer = 9;

    GameCamera setCameraOnEnter = GameCamera::Follow;
    GameCamera setCameraOnExit = GameCamera::Follow;

    static void RegisterFields(Engine::TypeBinding<CameraZoneTrigger>& b);

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
};
