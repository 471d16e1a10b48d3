/*
 * Copies each wrap's effect on first use; once filled, the list ignores changes to the wraps.
 */
#include "game/foundation/data/AbilityData.h"

const std::vector<Effect>& AbilityData::effectsForApplying() const {
    if (_effectsForApplying.empty()) {
        for (const EffectWrap& wrap : effects) _effectsForApplying.push_back(wrap.effect);
    }
    return _effectsForApplying;
}
