#pragma once

#include "engine/scene/Object.h"
#include "game/base/buildings/Building.h"

class WorshipPlace;

// An unlockable part of the base. Its lock rules are the building's; the rest is filled in by its
// own issue.
class BaseArea : public Building {
public:
    // The worship place among the area's objects, found when the area is enabled; null without one.
    WorshipPlace* GetWorshipPlace() const { return _worshipPlace.Get(); }

    void OnEnable() override;

private:
    Engine::Ref<WorshipPlace> _worshipPlace;
};
