#pragma once

#include "engine/scene/Component.h"

// Base of the endless button animations.
class UIButtonAnimation : public Engine::Component {
public:
    virtual void Play() = 0;
};
