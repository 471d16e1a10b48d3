#pragma once

#include "engine/animation/Animator.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"

// The shrine's creature: hidden until the shrine is built, then it emerges once and idles.
class Kraken : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> animator;

    static void RegisterFields(Engine::TypeBinding<Kraken>& b);

    void Emerge();
    void SkipToIdle();
};
