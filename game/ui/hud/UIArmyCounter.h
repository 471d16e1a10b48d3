#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"

namespace Engine {
template <class T> class TypeBinding;
}

// The army's count against its capacity, the count in red while the army is not full.
class UIArmyCounter : public Engine::Component {
public:
    Engine::Ref<Engine::Text> counterText;

    static void RegisterFields(Engine::TypeBinding<UIArmyCounter>& b);

    void UpdateCounter();
};
