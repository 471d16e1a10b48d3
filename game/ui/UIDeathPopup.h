#pragma once

#include <cstdint>

#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/core/UIPopup.h"

namespace Engine {
template <class T> class TypeBinding;
}

// The revive countdown after the player's character fell in battle, in real time; at its end the
// player respawns and the popup closes.
class UIDeathPopup : public UIPopup {
public:
    Engine::Ref<Engine::Text> secondsText;
    Engine::Ref<Engine::Image> secondsFill;

    static void RegisterFields(Engine::TypeBinding<UIDeathPopup>& b);

    void Setup() override;
    void Update() override;
    void Spawn();

    float Progress() const { return _progress; }
    int32_t TimeTarget() const { return _timeTarget; }

private:
    void ShowSecond(int32_t second);
    void UpdateFill();

    float _progress = 0.0f;
    int32_t _timeTarget = 3;
    int32_t _second = 0;
    bool _spawned = false;
};
