/*
 * Works out what the canvas groups at and above an object make of its alpha, interaction and
 * raycasts. The three queries share one upward walk and differ only in what they combine and when
 * they stop it. Nothing is cached, so each call sees the groups as they stand.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UIFinite.h"

namespace Engine {

namespace {
// Calls visit(group) for each enabled group from the object up, stopping after one that ignores its
// parents or when visit returns false.
template <class F>
void WalkGroups(const GameObject& object, F&& visit) {
    for (const GameObject* o = &object; o; o = o->ParentObject()) {
        bool stop = false;
        for (auto& c : o->components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            if (!group || !group->IsAlive() || !group->enabled()) continue;
            if (!visit(*group)) return;
            // Takes effect only after the remaining components here, so several groups on one
            // object all count.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

void CanvasGroup::RegisterFields(TypeBinding<CanvasGroup>& b) {
    // Goes through SetAlpha so that loaded values are clamped and checked like those set from
    // code.
    b.Field("alpha", [](CanvasGroup& g, const nlohmann::json& v, LoadContext& ctx) {
         float a = 1.0f;
         ReadField(v, a, ctx);
         g.SetAlpha(a);
     })
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

void CanvasGroup::SetAlpha(float value) {
    if (RefuseNonFinite("CanvasGroup alpha", value)) return;
    _alpha = Mathf::Clamp01(value);
}

float CanvasGroup::GroupAlpha(const GameObject& object) {
    // Starts at 1, the result without groups; groups of 0.5 and 0.4 give 0.2.
    float alpha = 1.0f;
    WalkGroups(object, [&](const CanvasGroup& g) {
        alpha *= g.alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject& object) {
    bool allowed = true;
    WalkGroups(object, [&](const CanvasGroup& g) {
        // Plain assignment acts as an AND, because the walk ends at the first false.
        allowed = g.interactable;
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::GroupsAllowRaycasts(const GameObject& object) {
    bool allowed = true;
    WalkGroups(object, [&](const CanvasGroup& g) {
        allowed = g.blocksRaycasts;
        return allowed;
    });
    return allowed;
}

}  // namespace Engine
