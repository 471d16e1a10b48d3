#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "game/base/buildings/InteractionArea.h"

class UICombatPanel;

// The begin-battle area of a level: standing in it offers the button that sends the army in.
class CombatInitiator : public Engine::Component {
public:
    Engine::Ref<InteractionArea> interactionArea;

    static void RegisterFields(Engine::TypeBinding<CombatInitiator>& b);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void ShowBeginBattlePrompt();
    void HideBeginBattlePrompt();
    // The battle begins once: the initiator switches itself off.
    void OnStartBattle();

private:
    UICombatPanel* Panel();

    Engine::Ref<UICombatPanel> _combatUi;
    Engine::Ref<InteractionArea> _subscribedArea;
    int _enterHandler = 0;
    int _exitHandler = 0;
};
