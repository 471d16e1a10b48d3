/*
 * Shows how far the player has come through the levels before a battle. Show refreshes the counter
 * and then sets up the progress map if there is one; Hide runs a stored callback once. The counter
 * has two forms, a bar while levels remain and a plain level number afterwards, and only one is
 * visible at a time.
 */
#include "game/ui/UILevelStartPanel.h"

#include <algorithm>
#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/data/LevelDatabase.h"
#include "game/foundation/save/SaveController.h"

void UILevelStartPanel::RegisterFields(Engine::TypeBinding<UILevelStartPanel>& b) {
    auto base = b.As<UIPanel>();
    UIPanel::RegisterFields(base);
    b.Field("progressText", &UILevelStartPanel::progressText)
        .Field("progressFill", &UILevelStartPanel::progressFill)
        .Field("progressBar", &UILevelStartPanel::progressBar)
        .Field("levelText", &UILevelStartPanel::levelText)
        .Field("progressMap", &UILevelStartPanel::progressMap);
}

void UILevelStartPanel::Show(bool animate) {
    UIPanel::Show(animate);
    UpdateProgressTexts();
    if (UIProgressMap* map = progressMap.Get()) map->Setup();
}

void UILevelStartPanel::Hide(bool animate) {
    UIPanel::Hide(animate);
    // Taken out and replaced before it runs, so it fires once and a new callback set from inside
    // it is not overwritten.
    std::function<void()> callback = std::move(_onHideCallback);
    _onHideCallback = [] {};
    if (callback) callback();
}

void UILevelStartPanel::UpdateProgressTexts() {
    // Stays 0 when the level list is not available, which leads to the plain level number.
    int32_t levels = 0;
    if (The::Resources && The::Resources->database && The::Resources->database->levels)
        levels = static_cast<int32_t>(The::Resources->database->levels->levelReferences.size());
    const int32_t scenario = SaveController::General().scenarioIndex;
    const int32_t won = std::max(scenario - 1, 0);
    // True only when there is at least one level, so the division for the fill cannot be by zero.
    // With 10 levels, index 4 gives 3/10 and a fill of 0.3; index 11 means 10 won and shows LEVEL
    // 11.
    const bool counting = won < levels;
    if (progressBar) progressBar->SetActive(counting);
    if (levelText) levelText->gameObject().SetActive(!counting);
    if (counting) {
        if (progressText) progressText->SetText(std::to_string(won) + "/" + std::to_string(levels));
        if (progressFill) progressFill->SetFillAmount(static_cast<float>(won) / static_cast<float>(levels));
    } else if (levelText) {
        levelText->SetText("LEVEL " + std::to_string(scenario));
    }
}
