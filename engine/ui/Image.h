#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace Engine {

template <class T> class TypeBinding;

// A sprite (by name) in a colour. A "sliced filled image" is a sliced sprite shown in Filled mode.
class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Which edge or corner the fill starts from (0: left / bottom / bottom-left...).
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // The sprite is sliced; with type Filled this is the sliced filled image.
    bool slicedSprite = false;

    static void RegisterFields(TypeBinding<Image>& b);

    float fillAmount() const { return _fillAmount; }
    // Clamped to 0..1; NaN and infinity are refused.
    void SetFillAmount(float value);

private:
    float _fillAmount = 1.0f;
};

}  // namespace Engine
