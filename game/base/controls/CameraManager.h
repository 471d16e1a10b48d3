/*
 * Declares the director that other code asks for views, follow targets and reveals. The authored
 * cameras come in through the bound fields, while the reveal cameras are created in Awake and must
 * exist before a reveal starts. Methods returning a Routine only describe work that the caller has
 * to start or await; those returning a Coroutine or void start it on this component themselves.
 */
#pragma once

#include <array>
#include <map>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/TargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/time/Routine.h"
#include "game/base/controls/GameCamera.h"

class ICameraRevealObject;

// The scene's camera director, on the main camera beside the rig's brain. One virtual camera per view;
// exactly one view is enabled at a time and the brain blends to it.
class CameraManager : public Engine::Component {
public:
    // Upper limit for _targets; at the limit AddFollowTarget drops the second entry and keeps the
    // first.
    static constexpr int MAX_CONCURRENT_FOLLOW_TARGETS = 2;
    static constexpr float CinematicSeconds = 6.0f;
    static constexpr float CinematicHoldSeconds = 2.0f;
    static constexpr float CinematicStartFieldOfView = 85.0f;
    static constexpr float CinematicEndFieldOfView = 60.0f;

    // A view may be absent or its reference empty; GetVirtualCamera then gives null.
    std::map<GameCamera, Engine::Ref<Engine::VirtualCamera>> cameraMap;
    Engine::Ref<Engine::Camera> mainCamera;
    Engine::Ref<Engine::Camera> uiCamera;
    Engine::TemplateRef revealCameraTemplate;
    Engine::Ref<Engine::TargetGroup> combatGroup;

    static void RegisterFields(Engine::TypeBinding<CameraManager>& b);

    void Awake() override;

    void SetActiveCamera(GameCamera cam, bool instantPos);
    GameCamera GetActiveGameCamera() const { return _activeGameCamera; }
    bool IsRevealSequencePlaying() const { return _revealSequencePlaying; }
    Engine::Camera* GetMainCamera() const { return mainCamera.Get(); }
    Engine::Camera* GetUICamera() const { return uiCamera.Get(); }
    Engine::VirtualCamera* GetVirtualCamera(GameCamera cam) const;
    Engine::Transform* GetCameraTarget(GameCamera cam) const;
    // The reveal cameras, made hidden when the manager is created.
    Engine::VirtualCamera* GetRevealCamera(int index) const { return _revealCameras.at(index).Get(); }

    void SetFollowTarget(Engine::Transform* target);
    void SetCameraTarget(Engine::Transform* target, Engine::VirtualCamera* camera);

    void AddFollowTarget(Engine::Transform* target);
    void RemoveFollowTarget(Engine::Transform* target);

    // The objects are read when this is called; the routine shows them when started.
    Engine::Routine RevealObjects(const std::vector<ICameraRevealObject*>& objects, GameCamera returnToCam);
    // Shows one object and then returns to the view that was active when the routine ran.
    Engine::Routine RevealObject(ICameraRevealObject* obj);
    void StartRevealObjectCoroutine(ICameraRevealObject* obj);

    // The delay is in real seconds, and a new call cancels one still waiting.
    void ToggleMainCameraActive(bool value, float delay);

    Engine::Coroutine PlayCthulhuEmergeCinematic();
    void DebugPlayCthulhuEmerge();

private:
    // One stop of a reveal: whom to look at and the routine that decides how long. It keeps no
    // link to the ICameraRevealObject it came from.
    struct RevealStep {
        Engine::Ref<Engine::Transform> target;
        Engine::Routine reveal;
    };

    static std::vector<RevealStep> CollectSteps(const std::vector<ICameraRevealObject*>& objects);
    Engine::Routine PlayReveal(std::vector<RevealStep> steps, GameCamera returnToCam);
    Engine::Routine RevealAndReturn(std::vector<RevealStep> steps);
    Engine::Routine DelayToggle(bool value, float delay);
    Engine::Routine CthulhuEmerge();
    Engine::VirtualCamera* MakeRevealCamera(int index);
    void HideRevealCameras();
    void RebuildGroup();

    std::array<Engine::Ref<Engine::VirtualCamera>, 2> _revealCameras;
    // The view last asked for; Invalid before the first request and while a reveal plays.
    GameCamera _activeGameCamera = GameCamera::Invalid;
    // The camera behind the last change event. It can stay set while its camera is disabled, as
    // during a reveal.
    Engine::Ref<Engine::VirtualCamera> _activeVirtualCamera;
    Engine::Coroutine _cameraDelayToggleCoroutine;
    // True while DelayToggle waits, which tells ToggleMainCameraActive that there is a coroutine
    // to stop.
    bool _cameraToggleScheduled = false;
    bool _revealSequencePlaying = false;
    // Order matters: the first entry gets the larger weight and radius in the combat group.
    std::vector<Engine::Ref<Engine::Transform>> _targets;
    Engine::Ref<Engine::CameraBrain> _brain;
};
