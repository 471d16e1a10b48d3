/*
 * Binds the image's fields for loading and guards the fill amount, which scene data and code both
 * set through SetFillAmount.
 */
#include "engine/ui/Image.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UIFinite.h"

namespace Engine {

void Image::RegisterFields(TypeBinding<Image>& b) {
    auto base = b.As<Graphic>();
    Graphic::RegisterFields(base);
    b.Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("slicedSprite", &Image::slicedSprite)
        .Field("fillAmount", [](Image& i, const nlohmann::json& v, LoadContext& ctx) {
            float f = 1.0f;
            ReadField(v, f, ctx);
            i.SetFillAmount(f);
        });
}

void Image::SetFillAmount(float value) {
    // Must come before the clamp, since comparisons with NaN are false and a clamp may let it
    // through. A refused value leaves the old amount in place.
    if (RefuseNonFinite("fillAmount", value)) return;
    _fillAmount = Mathf::Clamp01(value);
}

}  // namespace Engine
