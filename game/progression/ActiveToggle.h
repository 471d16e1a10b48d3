#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

// Lets authored actions show or hide the scene object it sits on (a signpost, a hint).
class ActiveToggle : public Engine::Component {
public:
    static void RegisterFields(Engine::TypeBinding<ActiveToggle>& b) {
        b.Method("SetActive", &ActiveToggle::SetActive);
    }

    void SetActive(bool value) { gameObject().SetActive(value); }
};
