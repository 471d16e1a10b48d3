#pragma once

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace Engine {

template <class T> class TypeBinding;
class Canvas;
class GraphicRaycaster;
class RectTransform;
class Transform;

// Something a canvas shows: a colour, and whether pointer hits may land on it (raycastTarget).
// Alpha never decides hits; a hidden widget turns raycastTarget or its group's blocksRaycasts off.
class Graphic : public Component {
public:
    bool raycastTarget = true;

    static void RegisterFields(TypeBinding<Graphic>& b);

    Color color() const { return _color; }
    // NaN and infinity are refused.
    void SetColor(Color value);
    float alpha() const { return _color.a; }
    void SetAlpha(float value);

    // The nearest enabled canvas at or above the object, or null.
    Canvas* canvas() const;
    RectTransform& rectTransform() const;
    // Asks the layout around this graphic to be rebuilt (its preferred size may have changed).
    void SetLayoutDirty();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    friend class EventSystem;
    // What hit tests need of the hierarchy above, kept while it does not change.
    struct HitCache {
        uint64_t version = ~uint64_t{0};
        uint64_t stamp = ~uint64_t{0};
        const Transform* parent = nullptr;
        Canvas* canvas = nullptr;
        Canvas* root = nullptr;
        GraphicRaycaster* raycaster = nullptr;
    };
    mutable HitCache _hitCache;
    Ref<RectTransform> _rect;
    Color _color = Color::white();
    // Between OnEnable and OnDisable.
    bool _live = false;
};

}  // namespace Engine
