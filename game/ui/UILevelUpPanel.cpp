/*
 * Opens the level-up panel and rebuilds its content each time it is shown. OpenPanel finds the
 * panel through the UI manager, shows it and gives it the close action. Show fills the cells,
 * stops the clock and plays the sound; OnContinue hides the panel and lets the clock run again.
 * The level is read from the save and the cells from the buildings of The::BaseManager at the
 * moment of showing, so both must be up to date by then.
 */
#include "game/ui/UILevelUpPanel.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "game/base/areas/BaseArea.h"
#include "game/base/buildings/BaseManager.h"
#include "game/base/farms/Farm.h"
#include "game/base/recruiting/CombatUnitSpawner.h"
#include "game/foundation/core/GameTime.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameUtils.h"
#include "game/foundation/save/SaveController.h"
#include "game/presentation/sound/SoundEffect.h"
#include "game/presentation/sound/Sounds.h"
#include "game/ui/UILevelUnlock.h"
#include "game/ui/core/UIManager.h"

void UILevelUpPanel::RegisterFields(Engine::TypeBinding<UILevelUpPanel>& b) {
    // The base class registers its own fields through the same binding, viewed as one for UIPanel.
    auto base = b.As<UIPanel>();
    UIPanel::RegisterFields(base);
    b.Field("levelText", &UILevelUpPanel::levelText)
        .Field("unlockLayout", &UILevelUpPanel::unlockLayout)
        .Field("unlockCellPrefab", &UILevelUpPanel::unlockCellPrefab)
        .Field("maxLevelState", &UILevelUpPanel::maxLevelState)
        .Field("defaultState", &UILevelUpPanel::defaultState)
        .Method("OnContinue", &UILevelUpPanel::OnContinue);
}

void UILevelUpPanel::OpenPanel(std::function<void()> onClose) {
    UIManager* manager = The::UIManager.Get();
    UILevelUpPanel* panel = manager ? manager->GetPanel<UILevelUpPanel>() : nullptr;
    if (!panel) {
        Engine::Log::Warning("UI", "no level-up panel in the scene; going on without it");
        if (onClose) onClose();
        return;
    }
    manager->ShowPanel<UILevelUpPanel>(true);
    // Runs once, however often the panel is hidden afterwards.
    Engine::Ref<UILevelUpPanel> self(panel);
    panel->onClose = [self, action = std::move(onClose)] {
        if (self) self->onClose = [] {};
        if (action) action();
    };
}

void UILevelUpPanel::Show(bool animate) {
    // Built first, so the level text, the state objects and the cells are set before the base
    // class shows the panel.
    Build();
    UIPanel::Show(animate);
    GameTime::canProgressTime = false;
    if (The::Sounds && The::Sounds->levelUpNew) The::Sounds->levelUpNew->Play(1.0f);
}

void UILevelUpPanel::Build() {
    if (unlockLayout) {
        // The vector is a copy of the child list, so destroying cells cannot disturb the loop that
        // walks it.
        std::vector<Engine::Transform*> cells = unlockLayout->children();
        for (Engine::Transform* cell : cells) world().Destroy(&cell->gameObject());
    }
    if (levelText) levelText->SetText(std::to_string(SaveController::Player().level));
    const bool max = GameUtils::IsMaxLevel();
    if (maxLevelState) maxLevelState->SetActive(max);
    if (defaultState) defaultState->SetActive(!max);
    // At the maximum level the old cells are cleared and no new ones follow; only maxLevelState is
    // shown.
    if (max || !The::BaseManager) return;

    // Two lists keep the unlocks ahead of the upgrades whatever order the manager returns: an
    // upgraded A followed by an unlocked B gives the cells B, A.
    std::vector<Building*> unlocked;
    std::vector<Building*> upgraded;
    for (Building* building : The::BaseManager->GetAllBuildings()) {
        if (!building || dynamic_cast<BaseArea*>(building)) continue;
        // The unlock test comes first, so a building that answers yes to both gets a single cell,
        // as an unlock.
        if (building->UnlockedThisLevel())
            unlocked.push_back(building);
        else if (building->UpgradesThisLevel())
            upgraded.push_back(building);
    }
    if (!unlockCellPrefab || !unlockLayout) return;
    auto addCell = [this](Building* building, bool upgrade) {
        Engine::GameObject* object = world().Instantiate(*unlockCellPrefab, unlockLayout.Get());
        auto* cell = object ? object->GetComponent<UILevelUnlock>() : nullptr;
        if (!cell) return;
        // The cell's kind is read from the building's components: a CombatUnitSpawner selects the
        // larger unit icon, a Farm turns on the farm badge.
        cell->Setup(building->type, upgrade, building->GetComponent<CombatUnitSpawner>() != nullptr,
                    building->GetComponent<Farm>() != nullptr);
    };
    for (Building* building : unlocked) addCell(building, false);
    for (Building* building : upgraded) addCell(building, true);
}

void UILevelUpPanel::OnContinue() {
    Hide(false);
    GameTime::canProgressTime = true;
}
