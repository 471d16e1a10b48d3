/*
 * Switches between the virtual cameras of the views, frames combat targets and runs reveal and
 * cinematic sequences. SetActiveCamera enables the camera mapped to a view, and the sequences go
 * through it to leave and restore views. A reveal first collects its targets and routines, then
 * plays them one after another on two cameras of its own. While it runs, _revealSequencePlaying
 * turns further reveals away and stops PlayerCharacter from taking input.
 */
#include "game/base/controls/CameraManager.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Awaitables.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/Time.h"
#include "game/base/controls/ICameraRevealObject.h"
#include "game/base/controls/VirtualCameraShake.h"
#include "game/foundation/core/GameEvents.h"

#include <algorithm>
#include <string>

using Engine::Transform;
using Engine::VirtualCamera;

void CameraManager::RegisterFields(Engine::TypeBinding<CameraManager>& b) {
    b.Field("cameraMap", &CameraManager::cameraMap)
        .Field("mainCamera", &CameraManager::mainCamera)
        .Field("uiCamera", &CameraManager::uiCamera)
        .Field("revealCameraTemplate", &CameraManager::revealCameraTemplate)
        .Field("combatGroup", &CameraManager::combatGroup);
}

void CameraManager::Awake() {
    _brain = GetComponent<Engine::CameraBrain>();
    // Both cameras are made up front and hidden straight away, so they do not compete with the
    // view cameras before a reveal.
    for (int i = 0; i < 2; ++i) _revealCameras[i] = MakeRevealCamera(i);
    HideRevealCameras();
}

VirtualCamera* CameraManager::MakeRevealCamera(int index) {
    Engine::GameObject* object = nullptr;
    if (revealCameraTemplate) {
        object = world().Instantiate(*revealCameraTemplate);
    } else {
        // Without an authored template a bare camera still lets reveals play.
        object = world().CreateGameObject("RevealCamera");
        object->AddComponent<VirtualCamera>();
    }
    object->name = "RevealCamera" + std::to_string(index);
    auto* camera = object->GetComponentInChildren<VirtualCamera>(true);
    if (!camera) Engine::Log::Error("Camera", "the reveal camera template has no VirtualCamera");
    return camera;
}

void CameraManager::HideRevealCameras() {
    for (auto& camera : _revealCameras) {
        if (!camera) continue;
        camera->gameObject().SetActive(false);
        camera->SetEnabled(false);
    }
}

void CameraManager::SetActiveCamera(GameCamera cam, bool instantPos) {
    _activeGameCamera = cam;
    // Starting from the previous camera means that a view without a camera leaves this unchanged.
    // With no camera mapped to Invalid, going from Follow to Invalid and back to Follow raises no
    // change event, since the event compares cameras, not views.
    VirtualCamera* active = _activeVirtualCamera.Get();
    for (auto& [view, camera] : cameraMap) {
        if (!camera) continue;
        camera->SetEnabled(view == cam);
        if (view == cam) active = camera.Get();
    }
    if (_activeVirtualCamera != active) {
        _activeVirtualCamera = active;
        GameEvents::OnActiveCameraChanged.Invoke(cam);
    }
    // Cuts short only a blend that the brain already reports; with none in progress there is
    // nothing to change.
    if (instantPos && _brain) {
        if (Engine::CameraBlend* blend = _brain->ActiveBlend()) blend->duration = 0.0f;
    }
}

VirtualCamera* CameraManager::GetVirtualCamera(GameCamera cam) const {
    auto it = cameraMap.find(cam);
    return it == cameraMap.end() ? nullptr : it->second.Get();
}

Transform* CameraManager::GetCameraTarget(GameCamera cam) const {
    VirtualCamera* camera = GetVirtualCamera(cam);
    return camera ? camera->follow.Get() : nullptr;
}

void CameraManager::SetFollowTarget(Transform* target) {
    SetCameraTarget(target, GetVirtualCamera(GameCamera::Follow));
}

void CameraManager::SetCameraTarget(Transform* target, VirtualCamera* camera) {
    if (!camera) return;
    camera->follow = target;
    camera->lookAt = target;
}

// With A and B held, adding C leaves A and C. A target already in the list is ignored and keeps
// its place.
void CameraManager::AddFollowTarget(Transform* target) {
    if (std::find(_targets.begin(), _targets.end(), target) != _targets.end()) return;
    // The first target is the one the fight is about; a newcomer takes the second place.
    if (_targets.size() >= static_cast<size_t>(MAX_CONCURRENT_FOLLOW_TARGETS))
        _targets.erase(_targets.begin() + 1);
    _targets.emplace_back(target);
    RebuildGroup();
}

void CameraManager::RemoveFollowTarget(Transform* target) {
    auto it = std::find(_targets.begin(), _targets.end(), target);
    if (it == _targets.end()) return;
    // Removing the first target moves the second into the leading place, and the rebuild gives it
    // the leading weight and radius.
    _targets.erase(it);
    RebuildGroup();
}

void CameraManager::RebuildGroup() {
    if (!combatGroup) return;
    // The group is rebuilt from scratch because weight and radius depend on the place in the list,
    // which shifts on each removal.
    combatGroup->targets.clear();
    for (size_t i = 0; i < _targets.size(); ++i) {
        Engine::TargetGroup::Member member;
        member.target = _targets[i];
        // With two targets the leading one carries 1.25 of 2.25, about 56 percent of the total
        // weight.
        member.weight = i == 0 ? 1.25f : 1.0f;
        member.radius = i == 0 ? 3.0f : 1.0f;
        combatGroup->targets.push_back(member);
    }
}

// Takes everything needed from the objects now, so the sequence does not touch their raw pointers
// later, when they may be gone. Null objects are skipped.
std::vector<CameraManager::RevealStep>
CameraManager::CollectSteps(const std::vector<ICameraRevealObject*>& objects) {
    std::vector<RevealStep> steps;
    for (ICameraRevealObject* obj : objects) {
        if (!obj) continue;
        Transform* target = obj->GetTarget();
        // Nothing to look at: showing it would only point a camera at nothing.
        if (!target) continue;
        steps.push_back(RevealStep{target, obj->OnReveal()});
    }
    return steps;
}

Engine::Routine CameraManager::RevealObjects(const std::vector<ICameraRevealObject*>& objects,
                                             GameCamera returnToCam) {
    return PlayReveal(CollectSteps(objects), returnToCam);
}

// Takes the steps by value: the coroutine frame then owns them across its waits, where a reference
// to the caller's temporary would dangle.
Engine::Routine CameraManager::PlayReveal(std::vector<RevealStep> steps, GameCamera returnToCam) {
    if (_revealSequencePlaying) co_return;
    // With nothing to show, the caller still gets the view it asked to return to.
    if (steps.empty()) {
        SetActiveCamera(returnToCam, false);
        co_return;
    }
    _revealSequencePlaying = true;
    // Disables the cameras of the ordinary views, leaving the picture to the reveal cameras.
    SetActiveCamera(GameCamera::Invalid, false);
    for (size_t i = 0; i < steps.size(); ++i) {
        // Alternating gives neighbouring steps different cameras, so the brain can blend from one
        // target to the next: steps 0, 1 and 2 use cameras 0, 1 and 0.
        VirtualCamera* shown = _revealCameras[i % 2].Get();
        for (auto& camera : _revealCameras) {
            if (!camera) continue;
            camera->gameObject().SetActive(true);
            camera->SetEnabled(camera.Get() == shown);
        }
        SetCameraTarget(steps[i].target.Get(), shown);
        // Holds the camera on this target until its own reveal routine has finished.
        co_await std::move(steps[i].reveal);
    }
    HideRevealCameras();
    SetActiveCamera(returnToCam, false);
    _revealSequencePlaying = false;
}

Engine::Routine CameraManager::RevealObject(ICameraRevealObject* obj) {
    return RevealAndReturn(CollectSteps({obj}));
}

Engine::Routine CameraManager::RevealAndReturn(std::vector<RevealStep> steps) {
    // The current view is read here as an argument, before PlayReveal sets it to Invalid, so the
    // sequence returns to the view it interrupted.
    co_await PlayReveal(std::move(steps), _activeGameCamera);
}

void CameraManager::StartRevealObjectCoroutine(ICameraRevealObject* obj) {
    Engine::StartCoroutine(*this, RevealObject(obj));
}

void CameraManager::ToggleMainCameraActive(bool value, float delay) {
    if (_cameraToggleScheduled) {
        Engine::StopCoroutine(*this, _cameraDelayToggleCoroutine);
        // A stopped DelayToggle never reaches its own reset, so the flag is cleared here. The
        // newest request thus replaces a waiting one.
        _cameraToggleScheduled = false;
    }
    _cameraDelayToggleCoroutine = Engine::StartCoroutine(*this, DelayToggle(value, delay));
}

Engine::Routine CameraManager::DelayToggle(bool value, float delay) {
    _cameraToggleScheduled = true;
    // Counts real time, so a changed or paused game clock does not stretch the delay.
    co_await Engine::WaitForSecondsRealtime(delay);
    _cameraToggleScheduled = false;
    // Checked after the wait, as the camera may have been destroyed meanwhile.
    if (mainCamera) mainCamera->SetEnabled(value);
}

Engine::Coroutine CameraManager::PlayCthulhuEmergeCinematic() {
    return Engine::StartCoroutine(*this, CthulhuEmerge());
}

void CameraManager::DebugPlayCthulhuEmerge() {
    if (Engine::GameObject* kraken = world().FindGameObject("Kraken")) {
        if (auto* animator = kraken->GetComponentInChildren<Engine::Animator>(true))
            animator->SetTrigger("Emerge");
    }
    // The camera sequence plays even if the Kraken object or its animator was not found.
    PlayCthulhuEmergeCinematic();
}

Engine::Routine CameraManager::CthulhuEmerge() {
    SetActiveCamera(GameCamera::Cinematic, false);
    float timer = 0.0f;
    Engine::Ref<VirtualCamera> dolly = GetVirtualCamera(GameCamera::Cinematic);
    if (dolly) {
        if (auto* shake = dolly->GetComponent<VirtualCameraShake>()) shake->Shake();
    }
    while (timer < CinematicSeconds) {
        // Halfway, at 3 of 6 seconds, u is 0.5 and the field of view 85 - 12.5 = 72.5. The loop
        // condition keeps u below 1.
        const float u = timer / CinematicSeconds;
        // Tested on each pass because the camera can be destroyed during the sequence; the timing
        // then runs on without it.
        if (dolly) {
            dolly->pathPosition = u;
            dolly->fieldOfView =
                CinematicStartFieldOfView +
                Engine::Mathf::Clamp01(u) * (CinematicEndFieldOfView - CinematicStartFieldOfView);
        }
        timer += Engine::Time::deltaTime();
        co_await Engine::WaitForEndOfFrame();
    }
    // Rests on the final framing for two seconds before going back. The return is to Follow,
    // whichever view was active at the start.
    co_await Engine::WaitForSeconds(CinematicHoldSeconds);
    SetActiveCamera(GameCamera::Follow, false);
}
