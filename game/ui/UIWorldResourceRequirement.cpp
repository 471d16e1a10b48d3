/*
 * Keeps a bubble of missing resources in step with a list of requirements. Each update reuses or
 * creates one text line per resource type, hides lines whose amount is used up, then shows or
 * hides the bubble and rebuilds its layout if the number of visible lines changed. Lines stay in a
 * map when hidden, so a type that comes back needs no new object.
 */
#include "game/ui/UIWorldResourceRequirement.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/LayoutRebuilder.h"
#include "game/foundation/core/TweenHelpers.h"
#include "game/foundation/data/GameResources.h"

void UIWorldResourceRequirement::RegisterFields(Engine::TypeBinding<UIWorldResourceRequirement>& b) {
    b.Field("requirementTextMeshPrefab", &UIWorldResourceRequirement::requirementTextMeshPrefab)
        .Field("requirementHolder", &UIWorldResourceRequirement::requirementHolder);
}

Engine::RectTransform* UIWorldResourceRequirement::Root() const {
    // Null without a holder; the callers then skip showing, hiding and layout of the root.
    return requirementHolder ? requirementHolder->parentRect() : nullptr;
}

void UIWorldResourceRequirement::Awake() {
    // Hidden directly, because Toggle would return early: _active already starts out false.
    if (Engine::RectTransform* root = Root()) root->gameObject().SetActive(false);
    _active = false;
}

void UIWorldResourceRequirement::OnEnable() {
    // Makes the next update with requirements rebuild the layout even if the line count is the
    // same.
    _forceUpdateLayout = true;
}

Engine::Text* UIWorldResourceRequirement::GetLine(Resource::Type type) const {
    // Looked up with find, since operator[] would add an empty entry for each unknown type.
    auto it = _requirementMap.find(type);
    return it == _requirementMap.end() ? nullptr : it->second.Get();
}

int UIWorldResourceRequirement::ActiveLineCount() const {
    int count = 0;
    // activeSelf looks at the line's own flag, so lines still count while the bubble around them
    // is hidden.
    for (const auto& [type, line] : _requirementMap)
        if (line && line->gameObject().activeSelf()) ++count;
    return count;
}

void UIWorldResourceRequirement::UpdateRequirements(const std::vector<Resource>* requirements) {
    // A null list is treated like an empty one: the bubble closes and its lines keep their state.
    if (!requirements || requirements->empty()) {
        Toggle(false);
        return;
    }
    _cachedLastActiveChildCount = ActiveLineCount();
    // With three lines showing and two requirements, some line must go. All are hidden first and
    // the loop below turns the needed ones back on.
    if (static_cast<int>(requirements->size()) < _cachedLastActiveChildCount) DebugClearRequirements();

    for (const Resource& requirement : *requirements) {
        Engine::Text* line = GetLine(requirement.type);
        if (!line && requirementTextMeshPrefab && requirementHolder) {
            Engine::GameObject* object =
                world().Instantiate(*requirementTextMeshPrefab, &requirementHolder->transform());
            line = object->GetComponentInChildren<Engine::Text>(true);
            if (line) {
                _requirementMap[requirement.type] = line;
            } else {
                Engine::Log::Warning("UI", "requirement line \"" + requirementTextMeshPrefab->id() +
                                               "\" has no text");
                // Without a text the object is useless and would still take up room in the holder.
                // Nothing enters the map, so the next update tries again.
                world().Destroy(object);
            }
        }
        if (!line) continue;
        // An amount of zero or less hides the line but keeps it for reuse.
        line->gameObject().SetActive(requirement.amount > 0);
        const std::string icon = GameResources::GetResourceIconName(requirement.type);
        // Without an icon name the line is just the number, such as "12", and not a sprite tag
        // with an empty name.
        line->SetText(icon.empty() ? std::to_string(requirement.amount)
                                   : Engine::Format(STRING_FORMAT, {icon, int64_t{requirement.amount}}));
    }

    const int count = ActiveLineCount();
    Toggle(count > 0);
    // Going from three visible lines to two rebuilds; three to three just changes texts and skips
    // the cost. The holder is laid out before the root that contains it.
    if (_forceUpdateLayout || (count > 0 && count != _cachedLastActiveChildCount)) {
        if (requirementHolder) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*requirementHolder);
        if (Engine::RectTransform* root = Root()) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*root);
        _forceUpdateLayout = false;
    }
}

void UIWorldResourceRequirement::Toggle(bool value) {
    // Repeated calls with the same value would otherwise restart the scale animation.
    if (value == _active) return;
    if (Engine::RectTransform* root = Root())
        TweenHelpers::ToggleWithScaleAnim(root->transform(), value, true, ShownScale);
    _active = value;
}

void UIWorldResourceRequirement::DebugClearRequirements() {
    for (auto& [type, line] : _requirementMap)
        if (line) line->gameObject().SetActive(false);
}
