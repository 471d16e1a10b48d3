/*
 * Applies a team's colours to the particle system, which Setup finds on first use, so no earlier
 * call is needed.
 */
#include "game/presentation/effects/TeamEffect.h"

#include "engine/scene/ComponentRegistry.h"

void TeamEffect::RegisterFields(Engine::TypeBinding<TeamEffect>& b) {
    b.Field("teamColorPerLifetime", &TeamEffect::teamColorPerLifetime)
        .Field("teamStartColor", &TeamEffect::teamStartColor)
        .Method("Setup", &TeamEffect::Setup);
}

void TeamEffect::Setup(int team) {
    if (!_system) _system.Reset(GetComponent<Engine::ParticleSystem>());
    Engine::ParticleSystem* system = _system.Get();
    if (!system || team < 0) return;
    const auto index = static_cast<size_t>(team);
    // The lists are checked separately: a team beyond the end of one keeps that colour as it was.
    if (index < teamColorPerLifetime.size()) system->colorOverLifetime.color = Engine::MinMaxGradient(teamColorPerLifetime[index]);
    if (index < teamStartColor.size()) system->main.startColor = teamStartColor[index];
}
