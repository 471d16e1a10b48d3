#pragma once

#include "engine/ui/Image.h"

namespace Engine {

template <class T> class TypeBinding;
class TranslucentImageSource;

// An image that shows the blurred screen behind it (state only until a window backend draws it).
class TranslucentImage : public Image {
public:
    Ref<TranslucentImageSource> source;
    float spriteBlending = 0.0f;
    float vibrancy = 1.0f;
    float brightness = 0.0f;
    float flatten = 0.0f;

    static void RegisterFields(TypeBinding<TranslucentImage>& b);
};

}  // namespace Engine
