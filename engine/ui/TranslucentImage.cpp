/*
 * Binds the translucent image's own settings to their field names, on top of those it inherits.
 */
#include "engine/ui/TranslucentImage.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/TranslucentImageSource.h"

namespace Engine {

void TranslucentImage::RegisterFields(TypeBinding<TranslucentImage>& b) {
    // The same binding, viewed as Image, lets the base class register its fields here too.
    auto base = b.As<Image>();
    Image::RegisterFields(base);
    b.Field("source", &TranslucentImage::source)
        .Field("spriteBlending", &TranslucentImage::spriteBlending)
        .Field("vibrancy", &TranslucentImage::vibrancy)
        .Field("brightness", &TranslucentImage::brightness)
        .Field("flatten", &TranslucentImage::flatten);
}

}  // namespace Engine
