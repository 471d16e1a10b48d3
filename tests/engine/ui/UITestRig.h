/*
 * Gives the UI tests a ready world and short ways to fill it. A fixture inherits UIRig, whose
 * constructor resets the engine's global UI state and registers the component types before a test
 * creates objects or loads a scene. The Make helpers build canvases, rects and cameras in that
 * world, and Tap sends a finger through the input system. PointerRecorder and ExpectNear2 serve
 * the checks.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/RegisterCameraComponents.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUIComponents.h"
#include "engine/ui/SpriteAtlases.h"
#include "engine/ui/TextMetrics.h"
#include "tests/support/HeadlessWorld.h"

// A headless world with the UI and camera types registered, on the 1080 x 1920 reference screen.
struct UIRig {
    // The member w is already built when this body runs. The resets keep a screen or atlas set by
    // an earlier test in the same process from leaking into this one.
    UIRig() {
        Engine::Screen::ResetForTests();
        Engine::SpriteAtlases::ResetForTests();
        Engine::TextMetrics::ResetForTests();
        Engine::RegisterUIComponents(w.registry());
        Engine::RegisterCameraComponents(w.registry());
    }
    ~UIRig() {
        Engine::Screen::ResetForTests();
        Engine::SpriteAtlases::ResetForTests();
    }

    Engine::GameObject* MakeCanvas(const std::string& name, Engine::RenderMode mode = Engine::RenderMode::ScreenSpaceOverlay,
                                   int order = 0, bool raycaster = true) {
        Engine::GameObject* o = w.world.CreateGameObject(name);
        o->AddComponent<Engine::RectTransform>();
        auto* canvas = o->AddComponent<Engine::Canvas>();
        canvas->renderMode = mode;
        canvas->sortingOrder = order;
        if (raycaster) o->AddComponent<Engine::GraphicRaycaster>();
        // Place comes last, after the render mode and sorting order have been set.
        canvas->Place();
        return o;
    }

    // A rect (with an image unless told otherwise) of the given size centred on its anchor.
    Engine::RectTransform* MakeRect(Engine::GameObject* parent, const std::string& name, Engine::Vector2 position,
                                    Engine::Vector2 size, bool image = true) {
        // A null parent makes the rect's object a root of the world.
        Engine::GameObject* o = w.world.CreateGameObject(name, parent ? &parent->transform() : nullptr);
        auto* rect = o->AddComponent<Engine::RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        if (image) o->AddComponent<Engine::Image>();
        return rect;
    }

    Engine::Camera* MakeCamera(const std::string& name, Engine::Vector3 position, bool orthographic, bool isMain) {
        Engine::GameObject* o = w.world.CreateGameObject(name);
        o->transform().SetPosition(position);
        auto* camera = o->AddComponent<Engine::Camera>();
        camera->orthographic = orthographic;
        camera->orthographicSize = 5.0f;
        camera->isMain = isMain;
        return camera;
    }

    Engine::InputSystem& input() { return w.world.GetOrAddService<Engine::InputSystem>(); }
    // Presses and releases finger 0 at one spot. Each half gets its own step, so the world sees
    // the finger down before it sees it lifted.
    void Tap(Engine::Vector2 at) {
        input().InjectFingerDown(0, at);
        w.Step();
        input().InjectFingerUp(0);
        w.Step();
    }

    // Each step is 0.05 s, so a test counts time in steps: 0.3 s is six.
    TestSupport::HeadlessWorld w{0.05f};
};

// Writes the pointer events its object hears to a shared trace: "<object> <event>".
class PointerRecorder : public Engine::Component,
                        public Engine::IPointerEnterHandler,
                        public Engine::IPointerExitHandler,
                        public Engine::IPointerDownHandler,
                        public Engine::IPointerUpHandler,
                        public Engine::IPointerClickHandler {
public:
    // Not owned: the vector must outlive the recorder's events. Several recorders can share one,
    // which then holds the order of events across objects. While it is null nothing is written.
    std::vector<std::string>* trace = nullptr;
    void Note(const char* what) {
        if (trace) trace->push_back(gameObject().name + " " + what);
    }
    void OnPointerEnter(Engine::PointerEventData&) override { Note("enter"); }
    void OnPointerExit(Engine::PointerEventData&) override { Note("exit"); }
    void OnPointerDown(Engine::PointerEventData&) override { Note("down"); }
    void OnPointerUp(Engine::PointerEventData&) override { Note("up"); }
    void OnPointerClick(Engine::PointerEventData&) override { Note("click"); }
};

// The tolerance holds for each axis by itself, not for the distance between the points.
inline void ExpectNear2(Engine::Vector2 actual, Engine::Vector2 expected, float tolerance, const std::string& what = "") {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}
