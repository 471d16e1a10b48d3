/*
 * Ties interface component classes to the text names under which a component registry receives
 * them, in one flat run of calls. Each call names the class twice: the template argument selects
 * the C++ type, and the string is the name passed along with it. The strings repeat the class
 * names exactly, and no name occurs twice. There are no branches and no state here; the results go
 * into the registry handed in by the caller, which also decides when this runs.
 */
#include "game/ui/RegisterUIGameComponents.h"

#include "game/ui/UIAdDisclaimer.h"
#include "game/ui/UIBasePanel.h"
#include "game/ui/UIInventory.h"
#include "game/ui/UILevelXpBar.h"
#include "game/ui/UIProgressDisplayManager.h"
#include "game/ui/UIWorld.h"
#include "game/ui/UIWorldResourceRequirement.h"
#include "game/ui/WorldText.h"
#include "game/ui/hud/UIArmyCounter.h"
#include "game/ui/hud/UIBuildingChoice.h"
#include "game/ui/hud/UICombatInitiateButton.h"
#include "game/ui/hud/UICombatPanel.h"
#include "game/ui/hud/UIStatusEffect.h"
#include "game/ui/world/UIFloatingText.h"
#include "game/ui/hud/UIBuildingContextButton.h"
#include "game/ui/hud/UICameraSwitchButton.h"
#include "game/ui/hud/UIGoToBattle.h"
#include "game/ui/hud/UIJoystick.h"
#include "game/ui/world/UIProgressDisplay.h"
#include "game/ui/world/UIUnitSpawnerProgress.h"
#include "game/ui/world/CauldronProgressBar.h"
#include "game/ui/hud/UILevelTimer.h"
#include "game/ui/world/UIStatusBar.h"
#include "game/ui/UILevelStartPanel.h"
#include "game/ui/UIUnitHealthBar.h"
#include "game/ui/UIPointer.h"
#include "game/ui/UIPointerManager.h"
#include "game/ui/UIProgressMap.h"
#include "game/ui/UIProgressTile.h"
#include "game/ui/world/UIUnitCard.h"
#include "game/ui/world/UIUnitInfo.h"
#include "game/ui/world/UITextTimer.h"
#include "game/ui/world/UIWorldLevelRequirement.h"
#include "game/ui/UIRateUsPopup.h"
#include "game/ui/UISettingsPopup.h"
#include "game/ui/UIExitPopup.h"
#include "game/ui/UIDeathPopup.h"
#include "game/ui/UIPerkSelectionPopup.h"
#include "game/ui/UIPerk.h"
#include "game/ui/UILevelSelectPopup.h"
#include "game/ui/UILevelSelectButton.h"
#include "game/ui/UILevelCompletePanel.h"
#include "game/ui/UILevelFailedPanel.h"
#include "game/ui/UILevelUpPanel.h"
#include "game/ui/UILevelUnlock.h"
#include "game/ui/UIObjective.h"
#include "game/ui/anim/FadeInOut.h"
#include "game/ui/anim/UIButtonScaleAnim.h"
#include "game/ui/anim/UIFadeAnim.h"
#include "game/ui/anim/UIMoveAnim.h"
#include "game/ui/anim/UINoThanksFade.h"
#include "game/ui/anim/UIScaleAnim.h"
#include "game/ui/anim/UIScaleVectorAnim.h"
#include "game/ui/anim/UIUpDownAnim.h"
#include "game/ui/anim/YoYoUIButton.h"
#include "game/ui/core/AndroidBackButton.h"
#include "game/ui/core/UIBlur.h"
#include "game/ui/core/UIManager.h"

// A new component needs its header included above and one call here. The name is a plain literal,
// not derived from the type: renaming a class in C++ compiles with the old string still in place,
// and whatever refers to the component by name depends on that string, not on the class name.
void RegisterUIGameComponents(Engine::ComponentRegistry& registry) {
    // UIBasePanel and UIArmyOfferPopup open other popups through this component, and fall back to
    // The::UIManager when they hold no manager of their own.
    registry.Register<UIManager>("UIManager");
    // Its RegisterFields first binds the fields of UIPanel and then its own, and UIPanel has no
    // entry in this list. Two of its fields refer to UILevelXpBar and UIGoToBattle, which are
    // registered further down.
    registry.Register<UIBasePanel>("UIBasePanel");
    registry.Register<UIAdDisclaimer>("UIAdDisclaimer");
    registry.Register<UIRateUsPopup>("UIRateUsPopup");
    registry.Register<UISettingsPopup>("UISettingsPopup");
    registry.Register<UIExitPopup>("UIExitPopup");
    // Follows the same pattern with UIPopup as the base: inherited fields are bound by the derived
    // class's own RegisterFields.
    registry.Register<UIDeathPopup>("UIDeathPopup");
    registry.Register<UIPerkSelectionPopup>("UIPerkSelectionPopup");
    registry.Register<UIPerk>("UIPerk");
    // UIBasePanel asks the manager whether this popup exists before opening it; without one, a
    // full army goes straight to battle.
    registry.Register<UILevelSelectPopup>("UILevelSelectPopup");
    registry.Register<UILevelSelectButton>("UILevelSelectButton");
    registry.Register<UILevelCompletePanel>("UILevelCompletePanel");
    registry.Register<UILevelFailedPanel>("UILevelFailedPanel");
    registry.Register<UILevelUpPanel>("UILevelUpPanel");
    registry.Register<UILevelUnlock>("UILevelUnlock");
    registry.Register<UIObjective>("UIObjective");
    registry.Register<UILevelXpBar>("UILevelXpBar");
    // UIArmyOfferPopup refreshes its counter of this type each time it shows.
    registry.Register<UIArmyCounter>("UIArmyCounter");
    // UIBasePanel::ToggleBattleUI switches this widget; UIArmyOfferPopup turns it off on showing
    // and on again in OnHide.
    registry.Register<UIGoToBattle>("UIGoToBattle");
    registry.Register<UIInventory>("UIInventory");
    registry.Register<UIJoystick>("UIJoystick");
    registry.Register<UICameraSwitchButton>("UICameraSwitchButton");
    registry.Register<UIBuildingContextButton>("UIBuildingContextButton");
    registry.Register<WorldText>("WorldText");
    registry.Register<UIProgressDisplay>("UIProgressDisplay");
    registry.Register<UIProgressDisplayManager>("UIProgressDisplayManager");
    registry.Register<UIWorld>("UIWorld");
    registry.Register<UIWorldLevelRequirement>("UIWorldLevelRequirement");
    registry.Register<UIWorldResourceRequirement>("UIWorldResourceRequirement");
    registry.Register<UITextTimer>("UITextTimer");
    registry.Register<UICombatPanel>("UICombatPanel");
    registry.Register<UICombatInitiateButton>("UICombatInitiateButton");
    registry.Register<UIBuildingChoice>("UIBuildingChoice");
    registry.Register<UIStatusEffect>("UIStatusEffect");
    registry.Register<UIFloatingText>("UIFloatingText");
    registry.Register<UIUnitSpawnerProgress>("UIUnitSpawnerProgress");
    registry.Register<UIUnitHealthBar>("UIUnitHealthBar");
    registry.Register<UIPointer>("UIPointer");
    registry.Register<UIPointerManager>("UIPointerManager");
    registry.Register<UIProgressMap>("UIProgressMap");
    registry.Register<UIProgressTile>("UIProgressTile");
    registry.Register<UIUnitCard>("UIUnitCard");
    registry.Register<UIUnitInfo>("UIUnitInfo");
    registry.Register<CauldronProgressBar>("CauldronProgressBar");
    registry.Register<UILevelTimer>("UILevelTimer");
    registry.Register<UIStatusBar>("UIStatusBar");
    registry.Register<UILevelStartPanel>("UILevelStartPanel");
    // UIBasePanel reads the static button count of this class and opens the exit question only
    // when that count is zero.
    registry.Register<AndroidBackButton>("AndroidBackButton");
    registry.Register<UIBlur>("UIBlur");
    registry.Register<UIFadeAnim>("UIFadeAnim");
    registry.Register<UIMoveAnim>("UIMoveAnim");
    registry.Register<UINoThanksFade>("UINoThanksFade");
    registry.Register<UIScaleAnim>("UIScaleAnim");
    registry.Register<UIScaleVectorAnim>("UIScaleVectorAnim");
    registry.Register<UIUpDownAnim>("UIUpDownAnim");
    registry.Register<YoYoUIButton>("YoYoUIButton");
    registry.Register<UIButtonScaleAnim>("UIButtonScaleAnim");
    registry.Register<FadeInOut>("FadeInOut");
}
