/*
 * Assigns a team's living units to formation cells and tells each where to stand. Creation and
 * death events reach Reorganize, which rebuilds the whole assignment; GetPointForUnit then reads
 * it and gives units without a cell a waiting point. Before the first event of its own team the
 * assignment is empty, so every unit is sent to a waiting point.
 */
#include "game/combat/UnitArea.h"

#include <vector>

#include "game/combat/LevelController.h"
#include "game/combat/Unit.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/core/The.h"
#include "game/foundation/core/Utils.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/data/GameUtils.h"
#include "game/foundation/data/UnitDatabase.h"

void UnitArea::OnEnable() {
    // Guards against subscribing twice, which would overwrite the handler ids and leave the first
    // pair impossible to remove.
    if (_listening) return;
    _listening = true;
    _createdHandler = GameEvents::OnUnitCreated.Add([this](Unit* unit) { Reorganize(unit); });
    _diedHandler = GameEvents::OnUnitDied.Add([this](Unit* unit) { Reorganize(unit); });
}

void UnitArea::OnDisable() {
    if (!_listening) return;
    _listening = false;
    GameEvents::OnUnitCreated.Remove(_createdHandler);
    GameEvents::OnUnitDied.Remove(_diedHandler);
}

void UnitArea::Start() {
    const UnitGridData* grid = Grid();
    _positionCount = grid ? CountUsableCells(*grid) : 0;
}

int32_t UnitArea::CountUsableCells(const UnitGridData& grid) {
    int32_t count = 0;
    for (const auto& column : grid.unitPlacement) {
        for (UnitGridData::Priorities p : column) {
            if (p != UnitGridData::Priorities::Empty) ++count;
        }
    }
    return count;
}

const UnitGridData* UnitArea::Grid() const {
    // A grid set on the area wins over the shared one from the unit database.
    if (gridData) return gridData.get();
    if (!The::Resources || !The::Resources->database || !The::Resources->database->units) return nullptr;
    return The::Resources->database->units->gridData.get();
}

int32_t UnitArea::SlotOf(Unit* unit) const {
    auto it = _unitToIndexMap.find(unit);
    return it == _unitToIndexMap.end() ? -1 : it->second;
}

void UnitArea::Reorganize(Unit* updatedUnit) {
    if (!updatedUnit || updatedUnit->GetTeamId() != team) return;
    // Cleared before the early returns, so without a grid or controller no unit keeps a stale
    // cell.
    _unitToIndexMap.clear();
    _overflowPoints.clear();
    const UnitGridData* grid = Grid();
    LevelController* controller = The::LevelController.Get();
    if (!grid || !controller) return;
    const int32_t w = grid->gridSize.x;
    const int32_t h = grid->gridSize.y;
    if (w <= 0 || h <= 0) return;

    std::vector<std::vector<Unit*>> byOrder(static_cast<size_t>(h));
    for (const Engine::Ref<Unit>& ref : controller->Units()) {
        Unit* unit = ref.Get();
        // A unit that just died may still be listed, but its health is 0, so its cell is freed
        // here.
        if (!unit || !unit->IsAvailable() || unit->GetTeamId() != team) continue;
        const int32_t order = grid->GetUnitOrder(unit->UID());
        // Units are grouped by their order in the grid; one outside 0 to h - 1 gets no cell.
        if (order >= 0 && order < h) byOrder[static_cast<size_t>(order)].push_back(unit);
    }
    // One flag per cell, and a count so that a full grid stops the search: a big army costs its
    // size, not its size squared.
    const int32_t usable = _positionCount > 0 ? _positionCount : CountUsableCells(*grid);
    std::vector<bool> taken(static_cast<size_t>(w) * static_cast<size_t>(h), false);
    int32_t takenCount = 0;
    // Lower orders choose first. With 4 usable cells and 6 units, the last two in this sequence
    // are left to wait.
    for (int32_t order = 0; order < h && takenCount < usable; ++order) {
        for (Unit* unit : byOrder[static_cast<size_t>(order)]) {
            if (takenCount >= usable) break;
            const int32_t index = grid->GetIndexInGridByCell(order, taken);
            // No free cell for this order; the unit stays out of the map and SlotOf gives -1.
            if (index < 0) continue;
            taken[static_cast<size_t>(index)] = true;
            ++takenCount;
            _unitToIndexMap[unit] = index;
        }
    }
}

Engine::Vector3 UnitArea::GetPointForUnit(Unit* unit) {
    const Engine::Vector3 origin = transform().position();
    const UnitGridData* grid = Grid();
    const int32_t slot = SlotOf(unit);
    if (slot >= 0 && grid) {
        const bool reverseY = GameUtils::IsScene(GameUtils::COMBAT_SCENE);
        // Direction mirrors the offset, so teams other than 0 form up facing the opposite way.
        return origin + grid->GetPositionInGrid(slot, false, reverseY) * Direction();
    }
    // The same waiting point until the formation changes, so a defender asking every tick keeps
    // its path.
    auto it = _overflowPoints.find(unit);
    if (it != _overflowPoints.end()) return it->second;
    // Centred 5 units along the world's forward axis for team 0 and 5 units backward for the
    // others, whatever the area's own rotation.
    const Engine::Vector3 point = origin + Engine::Vector3::forward() * OverflowDistance * Direction() +
                                  Utils::RandomPointInAnnulusVector3(OverflowMinRadius, OverflowMaxRadius);
    _overflowPoints.emplace(unit, point);
    return point;
}
