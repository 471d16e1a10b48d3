#pragma once

#include <cstdint>
#include <map>

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTraits.h"
#include "game/foundation/data/UnitGridData.h"

class Unit;

// A team's formation area: every available unit of the team gets a cell of the formation grid.
class UnitArea : public Engine::Component {
public:
    // How far ahead of the area a unit without a cell waits, and the ring it scatters in.
    static constexpr float OverflowDistance = 5.0f;
    static constexpr float OverflowMinRadius = 0.5f;
    static constexpr float OverflowMaxRadius = 3.0f;

    int32_t team = 0;
    // Empty: the unit database's grid.
    Engine::AssetRef<UnitGridData> gridData;

    static void RegisterFields(Engine::TypeBinding<UnitArea>& b) {
        b.Field("team", &UnitArea::team);
        b.Field("gridData", &UnitArea::gridData);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void Reorganize(Unit* updatedUnit);
    Engine::Vector3 GetPointForUnit(Unit* unit);
    int32_t GetPositionCount() const { return _positionCount; }
    float Direction() const { return team == 0 ? 1.0f : -1.0f; }
    const UnitGridData* Grid() const;
    // The unit's cell, or -1 without one.
    int32_t SlotOf(Unit* unit) const;

private:
    static int32_t CountUsableCells(const UnitGridData& grid);

    std::map<Unit*, int32_t> _unitToIndexMap;
    // Where each unit without a cell waits, drawn once per formation.
    std::map<Unit*, Engine::Vector3> _overflowPoints;
    int32_t _positionCount = 0;
    int _createdHandler = 0;
    int _diedHandler = 0;
    bool _listening = false;
};
