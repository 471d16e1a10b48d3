#pragma once

#include "engine/scene/Component.h"

namespace Engine {
template <class T> class TypeBinding;
}

// A rewarded resource pack placed in the base.
class ResourcePack : public Engine::Component {
public:
    static void RegisterFields(Engine::TypeBinding<ResourcePack>& b) { (void)b; }

    // Filled in by its own issue.
    void Setup() { ++setupCalls; }

    // How often the scene start set the pack up.
    int setupCalls = 0;
};
