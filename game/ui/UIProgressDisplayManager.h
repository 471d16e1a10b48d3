#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "game/ui/world/UIProgressDisplay.h"

namespace Engine {
template <class T> class TypeBinding;
}

// Short-lived world progress bars above working characters, one bar per target for the whole run.
class UIProgressDisplayManager : public Engine::Component {
public:
    struct Entry {
        Engine::Ref<Engine::Transform> target;
        Engine::Ref<UIProgressDisplay> bar;
    };

    Engine::TemplateRef progressBarPrefab;

    // Shared by all scenes, in the order the targets first asked.
    static inline std::vector<Entry> progressBarMap;

    static void RegisterFields(Engine::TypeBinding<UIProgressDisplayManager>& b);

    // Shows the target's bar with this fill for the next moment; callers call it every frame of the work.
    void DisplayProgress(Engine::Transform* target, float progress, UIProgressDisplay::Type barType);

    void Update() override;

    static void ResetForTests() { progressBarMap.clear(); }

private:
    bool _warned = false;
};
