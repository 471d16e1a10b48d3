#pragma once

#include <functional>
#include <string>

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"

namespace Engine {
template <class T> class TypeBinding;
}

// The world-space button offering a building's action.
class UIBuildingContextButton : public Engine::Component {
public:
    Engine::Ref<Engine::Text> buttonLabel;

    static void RegisterFields(Engine::TypeBinding<UIBuildingContextButton>& b);

    void Show(Engine::Vector3 pos, const std::string& label, std::function<void()> callback);
    void Hide();
    void OnCapture();

private:
    // A press before any show does nothing.
    std::function<void()> _callback = [] {};
};
