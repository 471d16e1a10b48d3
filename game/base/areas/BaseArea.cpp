/*
 * Keeps an area's lock and crop growth in step with the rest of the game. While enabled it listens
 * to two signals: an objective about to start rechecks the lock, and a changed follower count
 * rescales the regrowth of the fields. Init collects the fields and then applies both once, to
 * catch up with whatever was announced earlier. A level-up starts a timed camera tour that runs on
 * its own, with _overviewPlaying raised for its whole length.
 */
#include "game/base/areas/BaseArea.h"

#include <algorithm>

#include "engine/camera/VirtualCamera.h"
#include "engine/time/Awaitables.h"
#include "engine/time/RoutineScheduler.h"
#include "game/base/areas/BaseAreaBlocker.h"
#include "game/base/buildings/InteractionArea.h"
#include "game/base/controls/CameraManager.h"
#include "game/base/farms/FarmField.h"
#include "game/base/worship/WorshipPlace.h"
#include "game/foundation/core/The.h"
#include "game/progression/ObjectiveController.h"
#include "game/publisher/HalvaneManager.h"

void BaseArea::RegisterFields(Engine::TypeBinding<BaseArea>& b) {
    Engine::TypeBinding<Building> base = b.As<Building>();
    Building::RegisterFields(base);
    b.Field("areaBlocker", &BaseArea::areaBlocker).Field("overviewCamPos", &BaseArea::overviewCamPos);
}

void BaseArea::OnEnable() {
    Building::OnEnable();
    _objectiveHandler = ObjectiveController::OnBeforeObjectiveStarted.Add([this] { CheckUnlock(); });
    // The search includes inactive children, so a worship place that is still hidden is found too.
    _worshipPlace = GetComponentInChildren<WorshipPlace>(true);
    if (WorshipPlace* place = _worshipPlace.Get())
        _followerHandler = place->onFollowerCountChanged.Add([this](int32_t count) { UpdateWorshipperBonuses(count); });
}

void BaseArea::OnDisable() {
    if (_objectiveHandler != 0) ObjectiveController::OnBeforeObjectiveStarted.Remove(_objectiveHandler);
    if (WorshipPlace* place = _worshipPlace.Get(); place && _followerHandler != 0)
        place->onFollowerCountChanged.Remove(_followerHandler);
    // Clearing both handlers keeps a second disable from removing them again.
    _objectiveHandler = _followerHandler = 0;
    Building::OnDisable();
}

std::vector<FarmField*> BaseArea::GetFarmFields() const {
    std::vector<FarmField*> fields;
    // Fields destroyed since Init are skipped, so callers get no null entries.
    for (const auto& field : _farmFields)
        if (field) fields.push_back(field.Get());
    return fields;
}

void BaseArea::Init() {
    Building::Init();
    const std::vector<FarmField*> found = GetComponentsInChildren<FarmField>(true);
    _farmFields.assign(found.begin(), found.end());
    // Followers seated at game load were announced before the fields were known.
    if (WorshipPlace* place = _worshipPlace.Get()) UpdateWorshipperBonuses(place->GetFollowerCount());
    CheckUnlock();
    if (BaseAreaBlocker* blocker = areaBlocker.Get()) blocker->EnableCollider();
}

void BaseArea::CheckUnlock() {
    BaseAreaBlocker* blocker = areaBlocker.Get();
    if (!blocker) return;
    // Locked only at level 0 with nothing to interact with; from level 1 on the lock stays off
    // whatever the components say.
    blocker->ToggleLock(!CanInteractWithAnyComponent() && GetLevel() == 0);
}

void BaseArea::UpdateWorshipperBonuses(int32_t worshippers) {
    const float perWorshipper = HalvaneSpace::HalvaneManager::remoteConfig.regrowth_boost_percent_per_worshipper;
    // The setting is used as a fraction, despite its name: at 0.05, 4 worshippers give 1 - 0.2 =
    // 0.8 of the normal time. At 25 the result would be -0.25, which the clamp raises to 0.
    const float factor = std::clamp(1.0f - perWorshipper * static_cast<float>(worshippers), 0.0f, 1.0f);
    for (FarmField* field : GetFarmFields()) field->SetRespawnTimeFactor(factor);
}

void BaseArea::LevelUp() {
    Building::LevelUp();
    Engine::StartCoroutine(*this, OverviewRoutine());
}

Engine::Routine BaseArea::OverviewRoutine() {
    _overviewPlaying = true;
    if (CameraManager* cameras = The::CameraManager.Get()) {
        // The camera is placed before it is made active, so the view does not head for its
        // previous position.
        if (Engine::VirtualCamera* overview = cameras->GetVirtualCamera(GameCamera::AreaOverview))
            overview->transform().SetPosition(overviewCamPos);
        cameras->SetActiveCamera(GameCamera::AreaOverview, false);
    }
    co_await Engine::WaitForSeconds(OverviewSeconds);
    // Looked up afresh, because the manager may have gone during the wait.
    if (CameraManager* cameras = The::CameraManager.Get()) cameras->SetActiveCamera(GameCamera::Follow, false);
    // The flag stays up while the view returns, so the overview counts as playing for 2 + 1 = 3
    // seconds, even without a camera manager.
    co_await Engine::WaitForSeconds(ReturnSeconds);
    _overviewPlaying = false;
}

Engine::Transform* BaseArea::GetTarget() {
    InteractionArea* area = GetInteractionArea();
    return area ? &area->transform() : nullptr;
}
