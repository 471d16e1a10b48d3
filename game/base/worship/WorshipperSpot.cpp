/*
 * Switches a spot between its two visuals and has the owning place recount, but only when the
 * active flag really flips.
 */
#include "game/base/worship/WorshipperSpot.h"

#include "game/base/worship/WorshipPlace.h"

void WorshipperSpot::RegisterFields(Engine::TypeBinding<WorshipperSpot>& b) {
    b.Field("visualActive", &WorshipperSpot::visualActive).Field("visualPassive", &WorshipperSpot::visualPassive);
}

void WorshipperSpot::Init(WorshipPlace* worshipPlace) {
    _owner = worshipPlace;
}

void WorshipperSpot::ToggleActive(bool value) {
    if (visualActive) visualActive->SetActive(value);
    if (visualPassive) visualPassive->SetActive(!value);
    const bool changed = _active != value;
    // Stored before the owner is told, so a recount already reads the new state.
    _active = value;
    if (changed && _owner) _owner->OnActiveSpotCountChanged();
}
