/*
 * Shows a lost battle and leads back to the base. OpenPopup brings up the panel, writes the reason
 * and plays the defeat sounds; Show halts game time and Hide loads the base scene.
 */
#include "game/ui/UILevelFailedPanel.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/foundation/core/GameTime.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameUtils.h"
#include "game/presentation/sound/SoundEffect.h"
#include "game/presentation/sound/Sounds.h"
#include "game/ui/core/UIManager.h"

void UILevelFailedPanel::RegisterFields(Engine::TypeBinding<UILevelFailedPanel>& b) {
    auto base = b.As<UIPanel>();
    UIPanel::RegisterFields(base);
    b.Field("reasonLabel", &UILevelFailedPanel::reasonLabel).Method("Hide", &UILevelFailedPanel::Hide);
}

void UILevelFailedPanel::OpenPopup(const std::string& reasonString) {
    UIManager* manager = The::UIManager.Get();
    UILevelFailedPanel* panel = manager ? manager->ShowPanel<UILevelFailedPanel>(true) : nullptr;
    // ShowPanel can return null, so the panel is looked up directly to let the reason still reach
    // its label.
    if (!panel && manager) panel = manager->GetPanel<UILevelFailedPanel>();
    if (panel && panel->reasonLabel && !reasonString.empty()) panel->reasonLabel->SetText(reasonString);
    if (!The::Sounds) return;
    The::Sounds->PlayDefeatVoice();
    if (The::Sounds->gameLoseUI) The::Sounds->gameLoseUI->Play(1.0f);
}

void UILevelFailedPanel::Show(bool animate) {
    UIPanel::Show(animate);
    GameTime::canProgressTime = false;
}

void UILevelFailedPanel::Hide(bool animate) {
    // The base class finishes its own hiding call before the scene load is requested.
    UIPanel::Hide(animate);
    GameUtils::LoadBaseScene();
}
