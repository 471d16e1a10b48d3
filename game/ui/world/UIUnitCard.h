#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Engine {
template <class T> class TypeBinding;
}

// A unit's card: its icon and its name in capitals.
class UIUnitCard : public Engine::Component {
public:
    Engine::Ref<Engine::Image> unitIcon;
    Engine::Ref<Engine::Transform> glow;
    Engine::Ref<Engine::Text> unitName;

    static void RegisterFields(Engine::TypeBinding<UIUnitCard>& b);

    // The glow is never shown, whatever is asked.
    void Setup(const std::string& unitId, bool includeGlow);
};
