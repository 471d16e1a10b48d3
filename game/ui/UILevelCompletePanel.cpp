/*
 * Shows the rewards of a won battle and leads back to the base. OpenPanel asks the interface
 * manager for the panel and plays the victory sounds, Show fills in the rewards and halts game
 * time, and Hide loads the base scene.
 */
#include "game/ui/UILevelCompletePanel.h"

#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "game/foundation/core/GameTime.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameUtils.h"
#include "game/foundation/save/SaveController.h"
#include "game/presentation/sound/SoundEffect.h"
#include "game/presentation/sound/Sounds.h"
#include "game/publisher/HalvaneManager.h"
#include "game/ui/UIProgressMap.h"
#include "game/ui/core/UIManager.h"

void UILevelCompletePanel::RegisterFields(Engine::TypeBinding<UILevelCompletePanel>& b) {
    auto base = b.As<UIPanel>();
    UIPanel::RegisterFields(base);
    b.Field("xpValueText", &UILevelCompletePanel::xpValueText)
        .Field("goldValueText", &UILevelCompletePanel::goldValueText)
        .Field("followerUnlock", &UILevelCompletePanel::followerUnlock)
        .Field("graphic", &UILevelCompletePanel::graphic)
        .Field("continueBtn", &UILevelCompletePanel::continueBtn)
        .Method("Hide", &UILevelCompletePanel::Hide);
}

void UILevelCompletePanel::OpenPanel() {
    if (UIManager* manager = The::UIManager.Get()) manager->ShowPanel<UILevelCompletePanel>(true);
    // The sounds do not depend on the panel: they play even when there is no interface manager.
    if (!The::Sounds) return;
    The::Sounds->PlayVictoryVoice();
    if (The::Sounds->gameWinUI) The::Sounds->gameWinUI->Play(1.0f);
}

void UILevelCompletePanel::Show(bool animate) {
    const int32_t scenario = SaveController::General().scenarioIndex;
    // Experience depends on the current scenario index, while the gold below is one remotely
    // configured amount for every battle.
    if (xpValueText) xpValueText->SetText(std::to_string(GameUtils::GetXpGainForCombatLevel(scenario)));
    if (goldValueText)
        goldValueText->SetText(std::to_string(HalvaneSpace::HalvaneManager::remoteConfig.battle_gold_reward));
    UIPanel::Show(animate);
    GameTime::canProgressTime = false;
}

void UILevelCompletePanel::Hide(bool animate) {
    UIPanel::Hide(animate);
    // The flag is static and so outlives this scene. It is raised before the load so that it is
    // already set when the base scene comes up.
    UIProgressMap::animateNext = true;
    GameUtils::LoadBaseScene();
}
