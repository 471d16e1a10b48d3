#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/base/character/Player.h"
#include "game/foundation/core/GameTime.h"
#include "game/presentation/HapticFeedback.h"
#include "game/ui/UIProgressMap.h"
#include "tests/game/ui/core/UITestScene.h"

namespace PopupTests {

// A player whose respawns and perks the tests count.
class CountingPlayer : public Player {
public:
    int respawns = 0;
    void Respawn() override { ++respawns; }
};

// The base interface of the UI tests with the popups and panels under test added in code, at a
// given frame step.
class PopupTest : public UITests::UITest {
protected:
    explicit PopupTest(float frameDelta = 0.25f) : UITest(frameDelta) {}

    void SetUp() override {
        UITest::SetUp();
        GameTime::ResetForTests();
        HapticFeedback::ResetForTests();
        UIProgressMap::ResetForTests();
        Engine::Application::ResetForTests();
        Engine::PlayerPrefs::OpenInMemory();
        Build();
    }
    void TearDown() override {
        w.world.DestroySceneObjects();
        GameTime::ResetForTests();
        HapticFeedback::ResetForTests();
        UIProgressMap::ResetForTests();
        Engine::Application::ResetForTests();
        Engine::PlayerPrefs::ResetForTests();
        UITest::TearDown();
    }

    Engine::GameObject* NewWidget(const std::string& name, Engine::Transform* parent = nullptr) {
        Engine::GameObject* object = w.world.CreateGameObject(name, parent ? parent : &manager->transform());
        Engine::RectTransform::Ensure(*object);
        return object;
    }
    // A popup of type T on a canvas group, registered with the manager; authored hidden, so it wakes
    // at its first showing, as in the scenes.
    template <class T> T* AddPopup(const std::string& name) {
        Engine::GameObject* object = NewWidget(name);
        object->SetActive(false);
        object->AddComponent<Engine::CanvasGroup>();
        T* popup = object->AddComponent<T>();
        manager->popups.emplace_back(popup);
        return popup;
    }
    template <class T> T* AddPanel(const std::string& name) {
        Engine::GameObject* object = NewWidget(name, &manager->panelHolder->transform());
        object->SetActive(false);
        object->AddComponent<Engine::CanvasGroup>();
        T* panel = object->AddComponent<T>();
        panel->disableMainCameraWhileOpen = false;
        manager->panels.emplace_back(panel);
        return panel;
    }
    CountingPlayer* AddPlayer() {
        auto* player = w.world.CreateGameObject("Player")->AddComponent<CountingPlayer>();
        The::Player = player;
        return player;
    }
};

} // namespace PopupTests
