#pragma once

#include "engine/scene/Component.h"

namespace Engine {

template <class T> class TypeBinding;

// Overrides the sizes a layout group reads from a child (a value below 0 leaves it alone), or takes
// the child out of the layout. Call SetLayoutDirty after changing a field at run time.
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;

    static void RegisterFields(TypeBinding<LayoutElement>& b);

    void SetLayoutDirty();
    void OnEnable() override { SetLayoutDirty(); }
    void OnDisable() override;
};

}  // namespace Engine
