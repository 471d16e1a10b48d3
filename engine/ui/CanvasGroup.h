#pragma once

#include "engine/scene/Component.h"

namespace Engine {

template <class T> class TypeBinding;

// Alpha and input for a whole subtree. Groups multiply their alphas and AND their flags up the
// hierarchy until one that ignores its parents' groups.
class CanvasGroup : public Component {
public:
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    static void RegisterFields(TypeBinding<CanvasGroup>& b);

    float alpha() const { return _alpha; }
    // Clamped to 0..1; NaN and infinity are refused.
    void SetAlpha(float value);

    // What the groups at and above an object allow.
    static float GroupAlpha(const GameObject& object);
    static bool GroupsAllowInteraction(const GameObject& object);
    static bool GroupsAllowRaycasts(const GameObject& object);

private:
    float _alpha = 1.0f;
};

}  // namespace Engine
