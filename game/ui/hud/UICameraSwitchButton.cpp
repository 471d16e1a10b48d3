/*
 * Switches between following the player and viewing the enemy base. The button and the environment
 * tap both change _inspectingEnemy and then call Apply, which brings subscription, icons,
 * explanation, sound and camera in line with it.
 */
#include "game/ui/hud/UICameraSwitchButton.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/base/controls/CameraManager.h"
#include "game/base/controls/Controls.h"
#include "game/foundation/core/The.h"
#include "game/presentation/sound/Sounds.h"

void UICameraSwitchButton::RegisterFields(Engine::TypeBinding<UICameraSwitchButton>& b) {
    b.Field("iconToEnemy", &UICameraSwitchButton::iconToEnemy)
        .Field("iconToPlayer", &UICameraSwitchButton::iconToPlayer)
        .Field("explanation", &UICameraSwitchButton::explanation)
        .Method("OnCameraToggle", &UICameraSwitchButton::OnCameraToggle);
}

void UICameraSwitchButton::Start() {
    if (explanation) explanation->SetActive(false);
}

void UICameraSwitchButton::OnDestroy() {
    // The tap handler captures this, so it must not outlive the component.
    Unsubscribe();
}

void UICameraSwitchButton::OnCameraToggle() {
    _inspectingEnemy = !_inspectingEnemy;
    Apply();
}

void UICameraSwitchButton::CheckSwitchBack() {
    _inspectingEnemy = false;
    Apply();
}

// The environment tap is heard exactly while inspecting: switching back by the button drops it too,
// or a later tap would switch back a second time.
void UICameraSwitchButton::Apply() {
    if (_inspectingEnemy) {
        Subscribe();
    } else {
        Unsubscribe();
    }
    // The visible icon shows where the next press leads: to the player while the enemy base is in
    // view.
    if (iconToPlayer) iconToPlayer->SetActive(_inspectingEnemy);
    if (iconToEnemy) iconToEnemy->SetActive(!_inspectingEnemy);
    if (explanation) explanation->SetActive(_inspectingEnemy);
    if (The::Sounds) The::Sounds->SpyModeSwitch(_inspectingEnemy);
    if (The::CameraManager)
        The::CameraManager->SetActiveCamera(_inspectingEnemy ? GameCamera::EnemyBase : GameCamera::Follow,
                                            false);
}

void UICameraSwitchButton::Subscribe() {
    // A _tapId of 0 means not subscribed. The check keeps a repeated Apply from adding a second
    // handler whose id would overwrite the first.
    if (_tapId != 0) return;
    _tapId = Controls::OnEnvironmentTap.Add([this] { CheckSwitchBack(); });
}

void UICameraSwitchButton::Unsubscribe() {
    if (_tapId == 0) return;
    Controls::OnEnvironmentTap.Remove(_tapId);
    // Reset so that a later Subscribe registers again.
    _tapId = 0;
}
