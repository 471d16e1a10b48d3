#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/buildings/Building.h"

namespace Engine {
template <class T> class TypeBinding;
}

// One cell of the level-up panel: a building that the new level unlocks or upgrades.
class UILevelUnlock : public Engine::Component {
public:
    static constexpr float UnitIconSize = 197.0f;
    static constexpr float IconSize = 160.0f;

    Engine::Ref<Engine::GameObject> upgradeArrow;
    Engine::Ref<Engine::GameObject> farmIcon;
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Text> text;

    static void RegisterFields(Engine::TypeBinding<UILevelUnlock>& b);

    // A kind without an icon or text in the building database keeps the authored ones.
    void Setup(Building::Type type, bool upgrade, bool unitCell, bool farm);
};
