/*
 * Swaps which audio listener is enabled: Start turns the main camera's off and this helper's on,
 * and OnDestroy reverses that. LateUpdate resets the listener's rotation in between.
 */
#include "game/presentation/sound/AudioListenerHelper.h"

#include "engine/camera/Camera.h"
#include "engine/core/Quaternion.h"
#include "game/base/controls/CameraManager.h"
#include "game/foundation/core/The.h"

namespace {

Engine::Camera* MainCamera() {
    // The camera manager's choice wins; the engine's main camera is the fallback when there is no
    // manager or it has none.
    Engine::Camera* camera = The::CameraManager ? The::CameraManager->GetMainCamera() : nullptr;
    return camera ? camera : Engine::Camera::main();
}

Engine::AudioListener* MainCameraListener() {
    Engine::Camera* camera = MainCamera();
    return camera ? camera->GetComponent<Engine::AudioListener>() : nullptr;
}

}  // namespace

void AudioListenerHelper::RegisterFields(Engine::TypeBinding<AudioListenerHelper>& b) {
    b.Field("listener", &AudioListenerHelper::listener).Field("listenerOnPlayer", &AudioListenerHelper::listenerOnPlayer);
}

void AudioListenerHelper::Start() {
    // Without a camera neither listener is touched.
    if (!MainCamera()) return;
    if (Engine::AudioListener* onCamera = MainCameraListener()) onCamera->SetEnabled(false);
    if (listener) listener->SetEnabled(true);
}

void AudioListenerHelper::LateUpdate() {
    if (listener) listener->transform().SetRotation(Engine::Quaternion::identity());
}

void AudioListenerHelper::OnDestroy() {
    // The camera is looked up afresh, so this enables the listener of whichever camera is main
    // now.
    if (Engine::AudioListener* onCamera = MainCameraListener()) onCamera->SetEnabled(true);
    if (listener) listener->SetEnabled(false);
}
