/*
 * Finds status effects by scanning a list and their visuals in a separate map, so an effect may
 * exist without a visual.
 */
#include "game/foundation/data/StatusEffectDatabase.h"

Effect StatusEffectDatabase::Search(const std::string& uid) const {
    for (const Effect& effect : effects) {
        if (effect.uid == uid) return effect;
    }
    return Effect{};
}

Engine::TemplateRef StatusEffectDatabase::GetEffectVfx(const std::string& statusEffectId) const {
    if (statusEffectId.empty()) return nullptr;
    auto it = statusEffectVfx.find(statusEffectId);
    return it == statusEffectVfx.end() ? nullptr : it->second;
}

std::vector<std::string> StatusEffectDatabase::Ids() const {
    std::vector<std::string> ids;
    // Ids come in list order, and a uid listed twice appears twice.
    for (const Effect& effect : effects) ids.push_back(effect.uid);
    return ids;
}
