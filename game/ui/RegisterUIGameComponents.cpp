#include "game/ui/RegisterUIGameComponents.h"

#include "game/ui/UIBasePanel.h"
#include "game/ui/UIRateUsPopup.h"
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

void RegisterUIGameComponents(Engine::ComponentRegistry& registry) {
    registry.Register<UIManager>("UIManager");
    registry.Register<UIBasePanel>("UIBasePanel");
    registry.Register<UIRateUsPopup>("UIRateUsPopup");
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
