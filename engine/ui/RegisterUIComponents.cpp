/*
 * Enters the toolkit's component classes into the registry it is given, each under a fixed name.
 * The list is the whole job: it creates no components and keeps no state, and how a type's fields
 * are read stays with the type, as in RectTransform's RegisterFields.
 */
#include "engine/ui/RegisterUIComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ShineEffect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TranslucentImage.h"
#include "engine/ui/TranslucentImageSource.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Engine {

void RegisterUIComponents(ComponentRegistry& registry) {
    // The template argument picks the class and the string is the name it is registered under. The
    // two are independent, so renaming a class need not change its string, while changing a string
    // changes the name that lookups have to use.
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Canvas>("Canvas");
    registry.Register<CanvasScaler>("CanvasScaler");
    registry.Register<CanvasGroup>("CanvasGroup");
    registry.Register<GraphicRaycaster>("GraphicRaycaster");
    registry.Register<Image>("Image");
    registry.Register<Text>("Text");
    registry.Register<RectMask>("RectMask");
    registry.Register<TranslucentImage>("TranslucentImage");
    registry.Register<TranslucentImageSource>("TranslucentImageSource");
    registry.Register<ShineEffect>("ShineEffect");
    // Has no include of its own above; its declaration comes in through one of the other headers.
    registry.Register<Selectable>("Selectable");
    registry.Register<Button>("Button");
    registry.Register<Toggle>("Toggle");
    registry.Register<Slider>("Slider");
    registry.Register<InputField>("InputField");
    registry.Register<ScrollRect>("ScrollRect");
    registry.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    registry.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    registry.Register<GridLayoutGroup>("GridLayoutGroup");
    registry.Register<LayoutElement>("LayoutElement");
    registry.Register<ContentSizeFitter>("ContentSizeFitter");
}

}  // namespace Engine
