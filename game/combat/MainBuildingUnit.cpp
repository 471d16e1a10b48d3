/*
 * Turns the fall of a main building into the end of the battle. OnKilled lets the tower code
 * handle the fall once, then a timed sequence announces the coming end, moves the camera, swaps
 * the visual stage and finally reports victory or defeat to the scene manager. The last report
 * comes 0.1 + 1.5 = 1.6 seconds after the fall.
 */
#include "game/combat/MainBuildingUnit.h"

#include <algorithm>

#include "engine/camera/VirtualCamera.h"
#include "engine/time/Sequence.h"
#include "engine/time/Tweens.h"
#include "game/base/controls/CameraManager.h"
#include "game/combat/CombatSceneManager.h"
#include "game/foundation/core/The.h"
#include "game/presentation/sound/Sounds.h"

void MainBuildingUnit::RegisterFields(Engine::TypeBinding<MainBuildingUnit>& b) {
    BindTowerFields(b);
}

void MainBuildingUnit::OnTargeted(Unit* unit) {
    (void)unit;
    if (onBecameTargeted.HasListeners()) onBecameTargeted.Invoke();
}

void MainBuildingUnit::OnKilled() {
    // The battle ends once, however often the ruin is hit or linked towers name it.
    if (HasFallen()) return;
    TowerUnit::OnKilled();
    PlayDestroyedSequence();
}

void MainBuildingUnit::PlayDestroyedSequence() {
    // In a scene run by another manager the cast gives null: the camera and stage still play, but
    // no end is reported.
    auto* manager = dynamic_cast<CombatSceneManager*>(The::CoreSceneManager.Get());
    if (manager) manager->PreLevelEnded();

    if (CameraManager* cameras = The::CameraManager.Get()) {
        if (Engine::VirtualCamera* view = cameras->GetVirtualCamera(GameCamera::Tower))
            view->transform().SetPosition(transform().position() + TowerViewOffset);
        cameras->SetActiveCamera(GameCamera::Tower, false);
    }

    // Worked out now and captured by value, so the last callback does not need the building. A
    // fallen team 1 building means victory.
    const bool victory = team == 1;
    Engine::Ref<MainBuildingUnit> self(this);
    // Bound to the building: a battle left before the end is not ended in the next scene.
    Engine::Tweens::NewSequence()
        .SetTarget(&gameObject())
        .AppendInterval(StageDelaySeconds)
        .AppendCallback([self] {
            // The reference is checked because the building may be gone by the time the delay has
            // passed.
            if (self) self->UpdateVisualStage(true);
            if (The::Sounds && The::Sounds->cauldronExplosion) The::Sounds->cauldronExplosion->Play(1.0f);
        })
        .AppendInterval(EndDelaySeconds)
        .AppendCallback([victory] {
            if (auto* scene = dynamic_cast<CombatSceneManager*>(The::CoreSceneManager.Get()))
                scene->OnLevelEnded(victory, "");
        });
}

void MainBuildingUnit::DebugSetVisualStage(int32_t index) {
    // Needed before the clamp, whose upper bound would be -1 and below the lower one. With three
    // stages, index 7 shows stage 2 and -1 shows stage 0.
    if (visualStages.empty()) return;
    ShowOnlyStage(std::clamp(index, 0, static_cast<int32_t>(visualStages.size()) - 1));
}
