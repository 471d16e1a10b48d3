/*
 * Gives the scene one component through which other code shows its building button and level
 * badge. It holds references to both widgets and no display state of its own.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/ui/hud/UIBuildingContextButton.h"
#include "game/ui/world/UIWorldLevelRequirement.h"

namespace Engine {
template <class T> class TypeBinding;
}

// The world-space building button and level badge of the scene.
class UIWorld : public Engine::Component {
public:
    // Height above the target in world units, applied along the up axis.
    static constexpr float LevelRequirementHeight = 3.0f;

    Engine::Ref<UIBuildingContextButton> buildingContextButton;
    Engine::Ref<UIWorldLevelRequirement> uiLevelRequirement;

    static void RegisterFields(Engine::TypeBinding<UIWorld>& b);

    // The callback is taken by value so that it can be moved on to the button.
    void ShowBuildingContextButton(Engine::Vector3 pos, const std::string& label,
                                   std::function<void()> callback);
    void HideBuildingContextButton();
    // A negative level shows the coming-soon sign.
    void ShowLevelRequirement(Engine::Transform* target, int32_t levelReq);
};
