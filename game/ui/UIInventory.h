#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/base/resources/Resource.h"

namespace Engine {
template <class T> class TypeBinding;
}

// The HUD resource counters: one row per listed type, always showing the saved inventory except
// while a caller blocks a row to count flying icons in by hand.
class UIInventory : public Engine::Component {
public:
    static inline const std::string STRING_FORMAT =
        "<size=48>{0}</size><sprite=\"Resources_Atlas\" name=\"{1}\">";

    static inline Engine::Ref<UIInventory> instance;

    Engine::Ref<Engine::Transform> layout;
    bool showOnlyOwnedResources = false;
    std::vector<Resource::Type> resources{Resource::Type::Gold};

    static void RegisterFields(Engine::TypeBinding<UIInventory>& b);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void InitInventory();
    void UpdateResource(Resource::Type type, int changedByAmount);
    void ToggleBlockAutoUpdate(Resource::Type type, bool value);
    // Display only: the saved inventory is not touched.
    void FakeIncreaseResourceCount(Resource::Type type, int increaseBy);
    // The row's world position, or the inventory's own while the row is missing or hidden.
    Engine::Vector3 GetResourceRectPos(Resource::Type type) const;

    Engine::Text* GetRow(Resource::Type type) const;

    static void ResetForTests() { instance = nullptr; }

private:
    void SetRowText(Resource::Type type, Engine::Text& text, int amount);
    void Bump(Engine::Text& text);
    Engine::GameObject* Container(const Engine::Text& text) const;

    std::map<Resource::Type, Engine::Ref<Engine::Text>> _resourceMap;
    std::map<Resource::Type, int> _cachedAmountMap;
    std::vector<Resource::Type> _blockedFromAutoUpdate;
    bool _duplicate = false;
    int _changedId = 0;
};
