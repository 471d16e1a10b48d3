#pragma once

#include <functional>

#include "engine/scene/Component.h"

namespace Engine {
template <class T> class TypeBinding;
}

// A begin-battle button whose handler the scene binds; nothing in code shows it.
class UICombatInitiateButton : public Engine::Component {
public:
    static void RegisterFields(Engine::TypeBinding<UICombatInitiateButton>& b);

    void Show(std::function<void()> callback) {
        _callback = callback ? std::move(callback) : [] {};
    }
    void Hide() {}
    void OnClick() { _callback(); }

private:
    std::function<void()> _callback = [] {};
};
