/*
 * Holds references to four part renderers and a variant number, all filled through the field
 * binding.
 */
#pragma once

#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

// The renderers of a character's interchangeable skin parts; authored data only.
class SkinChanger : public Engine::Component {
public:
    Engine::Ref<Engine::SkinnedMeshRenderer> eyes;
    Engine::Ref<Engine::SkinnedMeshRenderer> head;
    Engine::Ref<Engine::SkinnedMeshRenderer> body;
    Engine::Ref<Engine::SkinnedMeshRenderer> legs;

    int Variant() const { return _visualId; }

    static void RegisterFields(Engine::TypeBinding<SkinChanger>& b);

private:
    // Stays at -1 when no value is bound; other classes can read it through Variant but not set
    // it.
    int _visualId = -1;
};
