#pragma once

#include <cstdint>

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/base/character/CharacterTools.h"

namespace Engine {
template <class T> class TypeBinding;
}

// The badge over a building the player's level does not open yet; it stays up while shown again and
// scales out a while after the last show.
class UIWorldLevelRequirement : public Engine::Component {
public:
    static constexpr float PopSeconds = 0.25f;

    float displayFor = 2.0f;
    Engine::Ref<Engine::GameObject> holder;
    Engine::Ref<Engine::Text> levelText;
    Engine::Ref<Engine::GameObject> levelState;
    Engine::Ref<Engine::GameObject> comingSoonState;

    static void RegisterFields(Engine::TypeBinding<UIWorldLevelRequirement>& b);

    // A level below 0 shows the coming-soon sign.
    void Show(Engine::Transform* target, Engine::Vector3 offset, int32_t levelReq);
    void Show(Engine::Vector3 position, int32_t levelReq);
    void Show(Engine::Transform* parent, Engine::Vector3 offset, CharacterTools::ToolType toolType);

    bool IsActive() const { return _isActive; }

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void ShowInternal(Engine::Vector3 position, Engine::Transform* target, int32_t levelReq);
    void Enable();
    void Disable();

    float _displayTimer = 0.0f;
    Engine::Ref<Engine::Transform> _followTarget;
    Engine::Vector3 _position;
    bool _isActive = false;
};
