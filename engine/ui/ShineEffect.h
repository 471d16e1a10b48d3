#pragma once

#include "engine/scene/Component.h"

namespace Engine {

// A shine that sweeps across an image when played (state only: plays are counted).
class ShineEffect : public Component {
public:
    void Play() { ++_plays; }
    int playCount() const { return _plays; }

private:
    int _plays = 0;
};

}  // namespace Engine
