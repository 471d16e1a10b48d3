#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

// Deactivates its object when created: the object starts hidden until something shows it.
class DisableOnAwake : public Engine::Component {
public:
    void Awake() override { gameObject().SetActive(false); }
};
