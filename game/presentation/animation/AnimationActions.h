#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/AuthoredEvent.h"

#include <vector>

// Animation events raising authored scene events by index.
class AnimationActions : public Engine::Component {
public:
    std::vector<Engine::AuthoredEvent<>> actions;

    static void RegisterFields(Engine::TypeBinding<AnimationActions>& b);

    // Indices outside the list do nothing.
    void CallEvent(int i);
};
