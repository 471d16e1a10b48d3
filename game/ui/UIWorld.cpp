/*
 * Passes requests for the building button and level badge on to their widgets; a widget that is
 * not set makes its call do nothing.
 */
#include "game/ui/UIWorld.h"

#include "engine/scene/ComponentRegistry.h"

void UIWorld::RegisterFields(Engine::TypeBinding<UIWorld>& b) {
    b.Field("buildingContextButton", &UIWorld::buildingContextButton)
        .Field("uiLevelRequirement", &UIWorld::uiLevelRequirement);
}

void UIWorld::ShowBuildingContextButton(Engine::Vector3 pos, const std::string& label,
                                        std::function<void()> callback) {
    if (buildingContextButton) buildingContextButton->Show(pos, label, std::move(callback));
}

void UIWorld::HideBuildingContextButton() {
    if (buildingContextButton) buildingContextButton->Hide();
}

void UIWorld::ShowLevelRequirement(Engine::Transform* target, int32_t levelReq) {
    if (uiLevelRequirement)
        uiLevelRequirement->Show(target, Engine::Vector3::up() * LevelRequirementHeight, levelReq);
}
