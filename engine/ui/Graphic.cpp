/*
 * Keeps a widget's colour and ties the widget to the UI services: while enabled it is listed in
 * UISystem, where hit tests find it, and enabling or disabling it marks the surrounding layout for
 * rebuild.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFinite.h"
#include "engine/ui/UISystem.h"

namespace Engine {

void Graphic::RegisterFields(TypeBinding<Graphic>& b) {
    b.Field("color", [](Graphic& g, const nlohmann::json& v, LoadContext& ctx) {
         Color c;
         ReadField(v, c, ctx);
         g.SetColor(c);
     }).Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::SetColor(Color value) {
    // A refused value leaves the old colour in place; accepted values are not clamped.
    if (RefuseNonFinite("colour", value)) return;
    _color = value;
}

void Graphic::SetAlpha(float value) {
    if (RefuseNonFinite("alpha", value)) return;
    _color.a = value;
}

Canvas* Graphic::canvas() const {
    for (const GameObject* o = &gameObject(); o; o = o->ParentObject()) {
        for (auto& c : o->components()) {
            auto* canvas = dynamic_cast<Canvas*>(c.get());
            // A disabled canvas is passed over and the search goes on to the one above it.
            if (canvas && canvas->IsAlive() && canvas->enabled()) return canvas;
        }
    }
    return nullptr;
}

RectTransform& Graphic::rectTransform() const {
    // The Ref saves repeating the component lookup on each call, and is filled again if it has
    // become empty.
    if (RectTransform* r = _rect.Get()) return *r;
    RectTransform& r = RectTransform::Ensure(gameObject());
    const_cast<Graphic*>(this)->_rect.Reset(&r);
    return r;
}

void Graphic::SetLayoutDirty() {
    if (gameObject().activeInHierarchy()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void Graphic::Awake() { rectTransform(); }

void Graphic::OnEnable() {
    _live = true;
    world().GetOrAddService<UISystem>().AddGraphic(this);
    SetLayoutDirty();
}

void Graphic::OnDisable() {
    _live = false;
    // Only looks for the service, so that disabling does not create one.
    if (auto* system = world().FindService<UISystem>()) system->RemoveGraphic(this);
    SetLayoutDirty();
}

}  // namespace Engine
