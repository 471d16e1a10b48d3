/*
 * Takes a building's price out of the player's inventory in small, quickening steps. DoAction
 * times the steps, ConsumeResources moves the amounts, and a later step that finds nothing left to
 * take reports completion to the subclass. The flying visuals and the requirement bubble only
 * mirror this: the inventory is charged before a visual is spawned, so a missing player or prefab
 * does not change what is paid.
 */
#include "game/base/buildings/BuildingResourceConsumer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/base/buildings/Building.h"
#include "game/base/buildings/InteractionArea.h"
#include "game/base/character/Player.h"
#include "game/base/resources/ResourceVisual.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/core/PoolManager.h"
#include "game/foundation/core/PoolableVFX.h"
#include "game/foundation/save/SaveController.h"
#include "game/foundation/core/The.h"
#include "game/ui/UIWorld.h"
#include "game/ui/UIWorldResourceRequirement.h"

namespace {

// Half to even, and never past what an int holds.
int RoundToInt(float value) {
    // Going through double lets the upper limit be compared exactly, which a float cannot do, and
    // keeps the cast in range. In the default rounding mode 1.5 and 2.5 both give 2; negative
    // values give 0.
    const double rounded = std::nearbyint(static_cast<double>(value));
    if (rounded >= 2147483647.0) return 2147483647;
    if (rounded <= 0.0) return 0;
    return static_cast<int>(rounded);
}

} // namespace

void BuildingResourceConsumer::RegisterFields(Engine::TypeBinding<BuildingResourceConsumer>& b) {
    b.Field("requirementAboveInteractionArea", &BuildingResourceConsumer::requirementAboveInteractionArea)
        .Field("resourceBubbleOffset", &BuildingResourceConsumer::resourceBubbleOffset)
        .Field("resourceFlyTarget", &BuildingResourceConsumer::resourceFlyTarget);
}

// Before Init there is no owner to place the bubble by, so an early enable is ignored.
void BuildingResourceConsumer::OnEnable() {
    if (initialized) UpdateRequirementBubble();
}

// An absent list, an empty one and one with every amount paid down to 0 all count as nothing left
// to pay.
bool BuildingResourceConsumer::IsRequirementNullOrEmpty() const {
    if (!_resourceReq) return true;
    return std::none_of(_resourceReq->begin(), _resourceReq->end(),
                        [](const Resource& r) { return r.amount > 0; });
}

// Brings the size of a take and its visuals back to the start but leaves the interval speedup
// alone, which ResetConsumeSpeedup handles.
void BuildingResourceConsumer::ResetResourceValues() {
    _valueMultiplier = 1.0f;
    _minMaxVisualAmount = {1.0f, 1.0f, 0.0f};
}

bool BuildingResourceConsumer::DoAction() {
    _consumeTimer += Engine::Time::deltaTime();
    // The interval starts at 0.15 s and is 0.1125 s after 10 successful steps, when the factor is
    // 0.75. After 27 the factor is 0.325, which would give 0.049 s, so the minimum of 0.05 s
    // applies from there on.
    const float interval =
        std::max(RESOURCE_CONSUME_INTERVAL * _consumeIntervalSpeedup, MIN_CONSUME_INTERVAL);
    if (_consumeTimer < interval) return false;
    if (!TryToConsumeResources()) {
        // The timer stays full, so the next step tries again at once.
        _consumeIntervalSpeedup = 1.0f;
        return false;
    }
    _consumeTimer = 0.0f;
    _consumeIntervalSpeedup -= 0.025f;
    return true;
}

// Paying is tried before completion, so the step that takes the last unit does not complete the
// requirement itself; the next due step does.
bool BuildingResourceConsumer::TryToConsumeResources() {
    if (ConsumeResources()) {
        // With a base value of 1 the first nine takes are 1 each; the tenth uses 1.05 to the ninth
        // power, about 1.55, and rounds to 2.
        _valueMultiplier *= 1.05f;
        // The cap of 2.49 still rounds down to 2, so a take shows at most two visuals. Two become
        // possible after three takes, when the upper bound reaches 1.6.
        _minMaxVisualAmount.y = std::clamp(_minMaxVisualAmount.y + 0.2f, 1.0f, 2.49f);
        return true;
    }
    if (CheckRequirementCompleted()) {
        OnRequirementCompleted();
        return true;
    }
    _minMaxVisualAmount = {1.0f, 1.0f, 0.0f};
    return false;
}

// Goes through every entry in one step, so a price in wood and stone is paid in both at once.
// Returns false both when nothing is owed and when the player holds none of what is owed.
bool BuildingResourceConsumer::ConsumeResources() {
    if (!_resourceReq) return false;
    InventorySave& inventory = SaveController::Inventory();
    bool consumed = false;
    for (size_t i = 0; i < _resourceReq->size(); ++i) {
        Resource& entry = (*_resourceReq)[i];
        const int held = inventory.GetResourceCount(entry.type);
        if (entry.amount <= 0 || held <= 0) continue;
        // Limited by what is still owed and what is held: a step of 2 with 5 owed and 1 held takes
        // 1, so neither count drops below zero.
        const int take =
            std::min({RoundToInt(_valueMultiplier * static_cast<float>(_resourceValue)), entry.amount, held});
        inventory.RemoveResource(entry.type, take);
        entry.amount -= take;
        consumed = true;
        UpdateRequirementBubble();
        const int visuals = RoundToInt(Engine::Random::Range(_minMaxVisualAmount.x, _minMaxVisualAmount.y));
        // Each entry's visuals start 0.1 s after those of the entry before it in the list.
        SpawnResourceVisual(entry.type, static_cast<float>(i) * 0.1f, visuals);
        onResourceConsumed();
    }
    return consumed;
}

void BuildingResourceConsumer::SpawnResourceVisual(Resource::Type resourceType, float delay, int amount) {
    if (!The::Player || !resourceFlyTarget) return;
    Engine::Transform* character = The::Player->GetCharacterTransform();
    if (!character) return;
    const Engine::Vector3 from = character->position() + Engine::Vector3::up();
    const Engine::Vector3 to = resourceFlyTarget->position();
    // The landing callback can run after this component is gone, so it holds a reference it can
    // test instead of a bare this.
    Engine::Ref<BuildingResourceConsumer> self(this);
    for (int i = 0; i < amount; ++i) {
        ResourceVisual::SpawnAndFly(resourceType, from, to, true, true, delay, true,
                                    [self, resourceType](Engine::Transform* landed) {
                                        if (self) self->OnResourceConsumed(landed, resourceType);
                                    });
    }
}

// Runs once for each visual that lands and only plays the landing effect; the payment was booked
// earlier.
void BuildingResourceConsumer::OnResourceConsumed(Engine::Transform* tr, Resource::Type type) {
    if (!tr || !The::Resources || !The::Resources->database) return;
    const GameResourcesData& data = *The::Resources->database;
    const Engine::TemplateRef& prefab = type == Resource::Type::Stone  ? data.resourceLandStone
                                        : type == Resource::Type::Wood ? data.resourceLandWood
                                                                       : data.resourceLandGeneric;
    if (auto* fx = PoolManager::Spawn<PoolableVFX>(prefab)) fx->transform().SetPosition(tr->position());
}

// The flag is set ahead of the checks, so creation is attempted once and not on every update. The
// position is also worked out only here: 3 units above the interaction area, or the component's
// own position plus resourceBubbleOffset.
void BuildingResourceConsumer::CreateRequirementBubble() {
    _bubbleCreated = true;
    if (!The::Resources || !The::Resources->database || !The::UIWorld) return;
    const Engine::TemplateRef& prefab = The::Resources->database->resourceRequirementBubble;
    if (!prefab) return;
    Engine::GameObject* bubble = world().Instantiate(*prefab, &The::UIWorld->transform());
    _requirementBubble = bubble->GetComponent<UIWorldResourceRequirement>();
    InteractionArea* area = building ? building->GetInteractionArea() : nullptr;
    const Engine::Vector3 position = requirementAboveInteractionArea && area
                                         ? area->transform().position() + Engine::Vector3::up() * 3.0f
                                         : transform().position() + resourceBubbleOffset;
    bubble->transform().SetPosition(position);
}

// The bubble is parented to the world UI and not to the building, so it has to be hidden
// explicitly when the building is inactive.
void BuildingResourceConsumer::UpdateRequirementBubble() {
    if (!_bubbleCreated) CreateRequirementBubble();
    UIWorldResourceRequirement* bubble = _requirementBubble.Get();
    if (!bubble) return;
    if (gameObject().activeInHierarchy()) {
        bubble->UpdateRequirements(_resourceReq ? &*_resourceReq : nullptr);
    } else {
        bubble->Toggle(false);
    }
}
