#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/Template.h"
#include "game/combat/Effect.h"

// The status effects that units, zones and perks refer to by uid, with their visuals.
struct StatusEffectDatabase {
    std::vector<Effect> effects;
    std::map<std::string, Engine::TemplateRef> statusEffectVfx;

    // A copy of the first effect with that uid; an all-zero Effect when none has it.
    Effect Search(const std::string& uid) const;
    // Empty for an unknown or empty id.
    Engine::TemplateRef GetEffectVfx(const std::string& statusEffectId) const;
    std::vector<std::string> Ids() const;
};
