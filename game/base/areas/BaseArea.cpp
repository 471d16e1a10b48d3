#include "game/base/areas/BaseArea.h"

#include "game/base/worship/WorshipPlace.h"

void BaseArea::OnEnable() {
    Building::OnEnable();
    _worshipPlace = GetComponentInChildren<WorshipPlace>(true);
}
