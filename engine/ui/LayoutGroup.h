#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

namespace Engine {

template <class T> class TypeBinding;
class RectTransform;
class Transform;

// Places its active children (those without LayoutElement.ignoreLayout). Sizes are computed
// bottom-up per axis (horizontal first), then set top-down, by LayoutRebuilder. Changes of its
// settings, children or their order are noticed once a frame.
class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    static void RegisterFields(TypeBinding<LayoutGroup>& b);

    virtual void CalculateLayoutInput(int axis) = 0;
    virtual void SetLayout(int axis) = 0;

    float minSize(int axis) const { return _totalMin[axis]; }
    float preferredSize(int axis) const { return _totalPreferred[axis]; }
    float flexibleSize(int axis) const { return _totalFlexible[axis]; }

    RectTransform& rectTransform() const;
    void SetLayoutDirty();
    // Marks the layout dirty when settings or children changed since the last look.
    void CheckForChanges();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // The children the layout places, in order.
    std::vector<RectTransform*> rectChildren() const;
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    void SetChildAlongAxis(RectTransform& child, int axis, float pos) const;
    void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const;
    // The settings a change of which re-lays out the group.
    virtual void AppendSettings(std::vector<float>& out) const;

private:
    float _totalMin[2] = {0, 0};
    float _totalPreferred[2] = {0, 0};
    float _totalFlexible[2] = {0, 0};
    std::vector<Transform*> _seenChildren;
    std::vector<float> _seenSettings;
    std::vector<float> _scratch;
};

}  // namespace Engine
