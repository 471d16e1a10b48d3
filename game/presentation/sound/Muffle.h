#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

// A cut-off frequency carried by authored objects; nothing reads it.
class Muffle : public Engine::Component {
public:
    float freq = 1500.0f;

    static void RegisterFields(Engine::TypeBinding<Muffle>& b) { b.Field("freq", &Muffle::freq); }
};
