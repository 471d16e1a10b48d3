#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"

#include <vector>

class CharacterBody;

// Spawns pooled effects at a character's bones from animation events.
class CharacterVFXEvent : public Engine::Component {
public:
    std::vector<Engine::TemplateRef> vfxList;
    Engine::Ref<CharacterBody> _body;

    static void RegisterFields(Engine::TypeBinding<CharacterVFXEvent>& b);

    void Awake() override;
    // Indices outside the list do nothing.
    void CallEvent(int vfxToPlay);
};
