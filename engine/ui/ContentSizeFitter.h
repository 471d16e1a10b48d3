#pragma once

#include "engine/scene/Component.h"

namespace Engine {

template <class T> class TypeBinding;

// Sizes its own rect to its min or preferred size (as its layout group or text asks) per axis.
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    static void RegisterFields(TypeBinding<ContentSizeFitter>& b);

    void SetLayout(int axis);
    void SetLayoutDirty();

    void Awake() override;
    void OnEnable() override { SetLayoutDirty(); }
};

}  // namespace Engine
