#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"
#include "game/base/buildings/InteractionArea.h"
#include "game/base/controls/ICameraRevealObject.h"
#include "game/ui/IPointable.h"

class UIBasePanel;

// The battle gate in the base: its area exists only while a battle is allowed, and standing in it
// shows the battle button.
class CombatPortal : public Engine::Component, public IPointable, public ICameraRevealObject {
public:
    Engine::Ref<InteractionArea> interactionArea;

    static void RegisterFields(Engine::TypeBinding<CombatPortal>& b);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void CheckUnlockConditionMet();
    // Open at the highest level, with no objective running, or while the running level objective
    // still needs battles; closed under any other objective.
    static bool IsCombatInstanceUnlocked();
    void ShowUI();
    void HideUI();

    // IPointable
    Engine::Vector3 GetPointerTarget() const override;
    std::string GetPointerIcon() const override { return {}; }
    // ICameraRevealObject
    Engine::Transform* GetTarget() override;
    Engine::Routine OnReveal() override;

private:
    UIBasePanel* BasePanel();

    Engine::Ref<UIBasePanel> _basePanel;
    Engine::Ref<InteractionArea> _subscribedArea;
    int _objectiveHandler = 0;
    int _enterHandler = 0;
    int _exitHandler = 0;
    bool _listening = false;
};
