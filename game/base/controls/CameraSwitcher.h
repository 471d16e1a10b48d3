#pragma once

#include "engine/scene/Component.h"
#include "game/base/controls/GameCamera.h"

namespace Engine {
template <class T> class TypeBinding;
}

// A trigger zone that switches the view while the player's character is inside.
class CameraSwitcher : public Engine::Component {
public:
    static constexpr int PlayerLayer = 9;

    GameCamera cameraOnEnter = GameCamera::Follow;
    GameCamera cameraOnExit = GameCamera::Follow;

    static void RegisterFields(Engine::TypeBinding<CameraSwitcher>& b);

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
};
