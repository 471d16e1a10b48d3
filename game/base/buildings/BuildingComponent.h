#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

class Building;
class BuildingSave;

// Behaviour of a building. The building runs its components in ascending priority; the first whose
// action succeeds ends the interaction tick.
class BuildingComponent : public Engine::Component {
public:
    Building* building = nullptr;
    bool initialized = false;

    virtual int32_t Priority() const = 0;
    virtual void Init(Building* owner);
    virtual void GameUpdate(float deltaTime) { (void)deltaTime; }
    virtual void Refresh() {}
    virtual void OnBuildingLevelUp(int32_t level) { (void)level; }
    virtual void OnInteractionAreaExited() {}
    virtual bool CanDoAction() const { return false; }
    virtual bool DoAction() = 0;
    virtual void Load(const BuildingSave& save) { (void)save; }
    virtual void UpdateBuildingSave(BuildingSave& save) const { (void)save; }

    Building* GetOwner() const { return building; }
};
