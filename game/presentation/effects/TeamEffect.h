#pragma once

#include "engine/render/Gradient.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"

#include <vector>

// Recolours its particle system for a side (team 0 is the player's).
class TeamEffect : public Engine::Component {
public:
    std::vector<Engine::Gradient> teamColorPerLifetime;
    std::vector<Engine::MinMaxGradient> teamStartColor;
    Engine::Ref<Engine::ParticleSystem> _system;

    static void RegisterFields(Engine::TypeBinding<TeamEffect>& b);

    void Setup(int team);
};
