/*
 * Builds the resource counter rows and keeps their text in step with the saved inventory. Start
 * creates a row for each listed type, and from OnEnable to OnDisable a game event drives
 * UpdateResource, which reads the amount from the save and remembers it in a cache. While a type
 * is blocked, those updates are ignored and FakeIncreaseResourceCount moves the cached number
 * instead. Unblocking reads the save again, which ends any difference between the two.
 */
#include "game/ui/UIInventory.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/save/SaveController.h"

void UIInventory::RegisterFields(Engine::TypeBinding<UIInventory>& b) {
    b.Field("layout", &UIInventory::layout)
        .Field("showOnlyOwnedResources", &UIInventory::showOnlyOwnedResources)
        .Field("resources", &UIInventory::resources);
}

void UIInventory::Awake() {
    if (instance && instance.Get() != this) {
        // The flag keeps OnEnable and Start from subscribing or building rows for an object that
        // is already marked for destruction.
        _duplicate = true;
        world().Destroy(&gameObject());
        return;
    }
    instance = this;
}

void UIInventory::OnEnable() {
    if (_duplicate) return;
    _changedId = GameEvents::OnResourceAmountChangedBy.Add(
        [this](Resource::Type type, int changedBy) { UpdateResource(type, changedBy); });
}

void UIInventory::OnDisable() {
    GameEvents::OnResourceAmountChangedBy.Remove(_changedId);
    _changedId = 0;
}

void UIInventory::OnDestroy() {
    // A destroyed duplicate must not clear the reference to the inventory that is in use.
    if (instance.Get() == this) instance = nullptr;
}

void UIInventory::Start() {
    if (!_duplicate) InitInventory();
}

void UIInventory::InitInventory() {
    Engine::Transform* parent = layout ? layout.Get() : &transform();
    for (Resource::Type type : resources) {
        // A type listed twice gets one row, since the map holds a single text per type.
        if (_resourceMap.contains(type)) continue;
        const std::string name = Resource::TypeName(type);
        Engine::GameObject* row = world().CreateGameObject(name, parent);
        Engine::RectTransform& rowRect = Engine::RectTransform::Ensure(*row);
        auto* text = row->AddComponent<Engine::Text>();
        text->bold = true;
        text->fontSize = 50.0f;
        text->characterSpacing = -4.0f;
        text->alignment = Engine::TextAnchor::MiddleRight;
        text->enableWordWrapping = false;
        text->raycastTarget = false;

        // The row is wrapped in a container of the same size. Hiding works on the container, while
        // the bump scales only the text inside it.
        Engine::GameObject* container = world().CreateGameObject(name + "_Parent", parent);
        Engine::RectTransform& containerRect = Engine::RectTransform::Ensure(*container);
        containerRect.SetSizeDelta(rowRect.sizeDelta());
        row->transform().SetParent(&container->transform(), false);

        _resourceMap[type] = text;
        // Must follow the map entry, because UpdateResource finds the row through it. A change of
        // 0 fills in the amount without a bump.
        UpdateResource(type, 0);
    }
}

Engine::GameObject* UIInventory::Container(const Engine::Text& text) const {
    Engine::Transform* parent = text.transform().parent();
    return parent ? &parent->gameObject() : &text.gameObject();
}

Engine::Text* UIInventory::GetRow(Resource::Type type) const {
    auto it = _resourceMap.find(type);
    return it == _resourceMap.end() ? nullptr : it->second.Get();
}

void UIInventory::UpdateResource(Resource::Type type, int changedByAmount) {
    // Leaves before the cache is written, so faked increases continue from the number last shown.
    if (std::find(_blockedFromAutoUpdate.begin(), _blockedFromAutoUpdate.end(), type) !=
        _blockedFromAutoUpdate.end())
        return;
    Engine::Text* text = GetRow(type);
    if (!text) return;
    // The shown amount comes from the save, not from adding the change; changedByAmount only
    // decides whether the row bumps.
    const int amount = SaveController::Inventory().GetResourceCount(type);
    _cachedAmountMap[type] = amount;
    if (showOnlyOwnedResources) {
        Container(*text)->SetActive(amount > 0);
        if (amount <= 0) return;
    }
    SetRowText(type, *text, amount);
    if (changedByAmount > 0) Bump(*text);
}

void UIInventory::SetRowText(Resource::Type type, Engine::Text& text, int amount) {
    const std::string icon = GameResources::GetResourceIconName(type);
    text.SetText(icon.empty() ? std::to_string(amount)
                              : Engine::Format(STRING_FORMAT, {int64_t{amount}, icon}));
}

void UIInventory::Bump(Engine::Text& text) {
    Engine::Transform& t = text.transform();
    Engine::Tweens::Kill(&t);
    // A killed punch can leave the scale partway, and the next one would start from there, so
    // quick repeats would distort the text.
    t.SetLocalScale(Engine::Vector3::one());
    Engine::Tweens::PunchScale(t, {0.25f, 0.25f, 0.25f}, 0.25f, 1, 1.0f);
}

void UIInventory::ToggleBlockAutoUpdate(Resource::Type type, bool value) {
    auto it = std::find(_blockedFromAutoUpdate.begin(), _blockedFromAutoUpdate.end(), type);
    if (value) {
        // A type is stored once however often it is blocked, so a single unblock releases it;
        // blocks are not counted.
        if (it == _blockedFromAutoUpdate.end()) _blockedFromAutoUpdate.push_back(type);
        return;
    }
    if (it != _blockedFromAutoUpdate.end()) _blockedFromAutoUpdate.erase(it);
    UpdateResource(type, 0);
}

// With 12 shown and the type blocked, the save may jump to 15 while three calls with 1 show 13, 14
// and 15. Unblocking then reads 15 and nothing jumps.
void UIInventory::FakeIncreaseResourceCount(Resource::Type type, int increaseBy) {
    Engine::Text* text = GetRow(type);
    if (!text) return;
    // A row hidden for a zero amount has to appear as soon as its first icon lands.
    Container(*text)->SetActive(true);
    auto cached = _cachedAmountMap.find(type);
    // No cached amount exists if the type was blocked before its row was built; there is then no
    // number to add to.
    if (cached == _cachedAmountMap.end()) return;
    cached->second += increaseBy;
    SetRowText(type, *text, cached->second);
    Bump(*text);
}

Engine::Vector3 UIInventory::GetResourceRectPos(Resource::Type type) const {
    Engine::Text* text = GetRow(type);
    // Checks the hierarchy because hiding switches off the container, not the text object itself.
    if (text && text->gameObject().activeInHierarchy()) return text->transform().position();
    return transform().position();
}
