#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/time/Tween.h"

namespace Engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class ScrollRect;

// Tween shortcuts on widgets; the widget is the tween's target (Tweens::Kill(widget) stops them).
// Transform tweens work on widgets as on any object.
class UITweens {
public:
    static Tween Fade(CanvasGroup& group, float end, float duration);
    static Tween Fade(Graphic& graphic, float end, float duration);
    static Tween Color(Graphic& graphic, Engine::Color end, float duration);
    static Tween FillAmount(Image& image, float end, float duration);
    static Tween AnchorPos(RectTransform& rect, Vector2 end, float duration);
    static Tween AnchorPosX(RectTransform& rect, float end, float duration);
    static Tween AnchorPosY(RectTransform& rect, float end, float duration);
    static Tween SizeDelta(RectTransform& rect, Vector2 end, float duration);
    static Tween NormalizedPos(ScrollRect& scroll, Vector2 end, float duration);
    static Tween VerticalNormalizedPos(ScrollRect& scroll, float end, float duration);
    static Tween HorizontalNormalizedPos(ScrollRect& scroll, float end, float duration);
};

}  // namespace Engine
