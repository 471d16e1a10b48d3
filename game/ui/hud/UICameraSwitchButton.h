#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace Engine {
template <class T> class TypeBinding;
}

// The combat scene's button between the player's view and the view of the enemy base; a tap on the
// environment while inspecting switches back.
class UICameraSwitchButton : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> iconToEnemy;
    Engine::Ref<Engine::GameObject> iconToPlayer;
    Engine::Ref<Engine::GameObject> explanation;

    static void RegisterFields(Engine::TypeBinding<UICameraSwitchButton>& b);

    void Start() override;
    void OnDestroy() override;

    void OnCameraToggle();
    bool IsInspectingEnemy() const { return _inspectingEnemy; }

private:
    void CheckSwitchBack();
    void Apply();
    void Subscribe();
    void Unsubscribe();

    bool _inspectingEnemy = false;
    int _tapId = 0;
};
