#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/resources/Resource.h"

namespace Engine {
template <class T> class TypeBinding;
}

// The bubble above a building listing the resources still missing, one line per type.
class UIWorldResourceRequirement : public Engine::Component {
public:
    static inline const std::string STRING_FORMAT =
        "<size=56><sprite=\"Resources_Atlas\" name=\"{0}\"></size><br>{1}";
    static constexpr float ShownScale = 0.0125f;

    Engine::TemplateRef requirementTextMeshPrefab;
    // Under a layout; its parent is the bubble's root, which is what shows and hides.
    Engine::Ref<Engine::RectTransform> requirementHolder;

    static void RegisterFields(Engine::TypeBinding<UIWorldResourceRequirement>& b);

    void Awake() override;
    void OnEnable() override;

    void UpdateRequirements(const std::vector<Resource>* requirements);
    void Toggle(bool value);
    void DebugClearRequirements();

    bool IsShown() const { return _active; }
    Engine::Text* GetLine(Resource::Type type) const;

private:
    Engine::RectTransform* Root() const;
    int ActiveLineCount() const;

    bool _active = false;
    int _cachedLastActiveChildCount = 0;
    bool _forceUpdateLayout = false;
    std::map<Resource::Type, Engine::Ref<Engine::Text>> _requirementMap;
};
