/*
 * Runs a farmer's body, carried stack and animations, while a FarmerBehaviourTree, ticked from
 * GameUpdate, does the steering. Setup must succeed first: it binds the farm, builds the body,
 * picks tool and gather animations from the farm's resource type and starts the tree. FindTarget
 * then picks a spot, AddResourceToStorage grows the stack and Offload empties it into the farm
 * through a coroutine. The stack lives twice, as the number _storage and as child objects of the
 * holder, and the unloading code copes when the two differ.
 */
#include "game/ai/AIFarmer.h"

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/Awaitables.h"
#include "engine/time/Tweens.h"
#include "game/ai/AIAnimal.h"
#include "game/ai/FarmerBehaviourTree.h"
#include "game/ai/FollowerCreator.h"
#include "game/base/character/Character.h"
#include "game/base/character/CharacterBody.h"
#include "game/base/character/CharacterComponent.h"
#include "game/base/character/CharacterTools.h"
#include "game/base/farms/Farm.h"
#include "game/base/farms/FarmField.h"
#include "game/base/farms/IFarmable.h"
#include "game/base/resources/BaseLookups.h"
#include "game/base/resources/CharacterResourceHolder.h"
#include "game/base/resources/ResourceVisual.h"
#include "game/base/storages/ResourceStorage.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/data/GameUtils.h"
#include "game/foundation/scenes/CoreSceneManager.h"

namespace {

// Types without a case, Unset among them, give Invalid, so a farmer without a farm gets that as
// its default tool.
CharacterTools::ToolType DefaultToolFor(Resource::Type type) {
    switch (type) {
    case Resource::Type::Wood:
        return CharacterTools::ToolType::Axe;
    case Resource::Type::Stone:
        return CharacterTools::ToolType::Pickaxe;
    case Resource::Type::Pumpkin:
    case Resource::Type::Mushroom:
        return CharacterTools::ToolType::Sickle;
    default:
        return CharacterTools::ToolType::Invalid;
    }
}

// A new copy of the type's display model; null when the type has none.
Engine::Transform* NewDisplayItem(Resource::Type type, Engine::Transform* parent) {
    const GameResourcesData* central = BaseLookups::CentralData();
    Engine::TemplateRef prefab = central ? central->GetResourceVisual(type) : nullptr;
    if (!prefab) return nullptr;
    return &Engine::World::Current().Instantiate(*prefab, parent)->transform();
}

} // namespace

void AIFarmer::RegisterFields(Engine::TypeBinding<AIFarmer>& b) {
    b.Field("idleFx", &AIFarmer::idleFx);
}

void AIFarmer::OnEnable() {
    if (The::CoreSceneManager) The::CoreSceneManager->SubscribeForUpdate(this);
}

void AIFarmer::OnDisable() {
    if (The::CoreSceneManager) The::CoreSceneManager->UnsubscribeForUpdate(this);
}

// Without a body it returns false before capacity, tool, animations and tree are set, though farm
// and field are already bound by then; such a farmer is not fit for use.
bool AIFarmer::Setup(Farm* owner, int capacity) {
    _farm = owner;
    _field = owner ? owner->GetFarmField() : nullptr;
    _character = GetComponent<Character>();
    _pathfinder = GetComponent<Engine::IPathAgent>();
    Engine::GameObject* body = FollowerCreator::CreateBody(&transform());
    if (!body) return false;
    // The search starts at the new body, so the body has to be created first. Without a holder the
    // farmer's own transform carries the stack.
    CharacterResourceHolder* holder = body->GetComponentInChildren<CharacterResourceHolder>(true);
    _storageHolder = holder ? &holder->transform() : &transform();
    if (Character* character = _character.Get()) character->Setup();
    _capacity = capacity;
    const Resource::Type type = owner ? owner->GetResourceType() : Resource::Type::Unset;
    if (Character* character = _character.Get()) {
        if (CharacterTools* tools = character->Tools()) {
            tools->SetDefaultTool(DefaultToolFor(type));
            tools->EquipDefaultTool();
        }
    }
    // Has to be known before the two hashes below are chosen and before the tree is set up, as the
    // tree can ask IsAnimalFarmer().
    _animalFarmer = GameUtils::IsAnimal(type);
    _gatherStart = Engine::Animator::StringToHash(_animalFarmer ? "Gather_Animal_Start" : "Gather_Start");
    _gatherFinish = Engine::Animator::StringToHash(_animalFarmer ? "Gather_Animal_Finish" : "Gather_Finish");
    _behaviourTree = GetComponent<FarmerBehaviourTree>();
    // An existing tree component is reused, so a second Setup does not add another one.
    if (!_behaviourTree) _behaviourTree = gameObject().AddComponent<FarmerBehaviourTree>();
    _behaviourTree->SetupTree(this);
    return true;
}

void AIFarmer::GameUpdate(float deltaTime) {
    if (FarmerBehaviourTree* tree = _behaviourTree.Get()) tree->GameUpdate(deltaTime);
}

Engine::Transform* AIFarmer::GetStorageHolder() const {
    Engine::Transform* holder = _storageHolder.Get();
    return holder ? holder : &transform();
}

Engine::Vector3 AIFarmer::GetStackTopPosition() const {
    Engine::Transform* holder = GetStorageHolder();
    if (auto* stack = holder->GetComponent<CharacterResourceHolder>()) return stack->GetTopPosition();
    return holder->position();
}

// A given visual is moved onto the stack as one object, whatever the amount. Without one, a
// display model is made per unit: an amount of 3 adds three models, or none when the type has no
// model, while _storage grows by 3 either way.
void AIFarmer::AddResourceToStorage(int amount, Engine::Transform* visual) {
    _storage += amount;
    Engine::Transform* holder = GetStorageHolder();
    if (visual) {
        visual->SetParent(holder, true);
    } else if (Farm* farm = _farm.Get()) {
        for (int i = 0; i < amount; ++i) NewDisplayItem(farm->GetResourceType(), holder);
    }
    ToggleHoldingAnim(true);
}

bool AIFarmer::FindTarget() {
    FarmField* field = _field.Get();
    Farm* farm = _farm.Get();
    if (!field || !farm) return false;
    // The field offers its available spots, the farm removes those already occupied, and the
    // closest of the rest wins.
    const std::vector<IFarmable*> free = farm->FilterOccupiedFarmables(field->GetAvailableFarmables());
    IFarmable* closest = CharacterComponentExtensions::GetClosestInteractable(free, transform().position());
    // Stored even when null, so a failed search also drops the previous target.
    _targetFarmable = closest;
    return closest != nullptr;
}

bool AIFarmer::CanWork() const {
    const Farm* farm = _farm.Get();
    return farm && !farm->IsStorageFull();
}

Engine::Vector3 AIFarmer::GetOffloadPosition() const {
    const Farm* farm = _farm.Get();
    return farm ? farm->GetOffloadPos() : transform().position();
}

void AIFarmer::Offload() {
    // Set before the coroutine starts, so IsOffloading() is already true when this call returns;
    // the routine clears it as its last step.
    _offloading = true;
    Engine::StartCoroutine(*this, OffloadRoutine());
}

// One unit at a time. The storage is checked before every unit and a resource unit is promised to
// it as it leaves, so farmers unloading together never fill it past its capacity.
Engine::Routine AIFarmer::OffloadRoutine() {
    // The count is fixed at the start: with 3 carried, the loop makes three passes and _storage
    // goes 2, 1, 0. Units added meanwhile stay for the next unloading.
    const int units = _storage;
    for (int i = 0; i < units; ++i) {
        // The wait also ends when the farm disappears, since the condition tests _farm first.
        if (Farm* farm = _farm.Get(); farm && farm->IsStorageFull())
            co_await Engine::WaitWhile([this] { return _farm && _farm->IsStorageFull(); });
        // Fetched again because the farm can vanish during a wait or a jump. Breaking out leaves
        // the units not yet unloaded in _storage, and the closing steps after the loop still run.
        Farm* farm = _farm.Get();
        if (!farm) break;
        _storage -= 1;
        Engine::Transform* holder = GetStorageHolder();
        Engine::Transform* item = nullptr;
        const std::vector<Engine::Transform*> carried = holder->children();
        // Walks from the last child to the first and takes the first fitting one. The component
        // test matters because the holder can be the farmer itself, whose children include the
        // body.
        for (auto it = carried.rbegin(); it != carried.rend() && !item; ++it) {
            const bool fits = _animalFarmer ? (*it)->GetComponent<AIAnimal>() != nullptr
                                            : (*it)->GetComponent<ResourceVisual>() != nullptr;
            if (fits) item = *it;
        }
        if (!item && _animalFarmer) {
            Engine::Log::Warning("Farmer", "A farmer of " + farm->name() + " carries no animal to unload; the unit is skipped.");
            continue;
        }
        // The number can exceed the objects on the stack, so a missing model is made just for the
        // jump.
        if (!item) item = NewDisplayItem(farm->GetResourceType(), nullptr);
        if (!item) {
            // With no model to show, the unit is booked at once instead of on landing, so the
            // harvest is not lost.
            farm->AddToStorage(1, nullptr);
            continue;
        }
        // Detached so that it stops following the farmer and the next pass does not pick it again.
        item->SetParent(nullptr, true);
        const Engine::Vector3 to = farm->GetOffloadPos();
        const Engine::Quaternion turn = farm->GetOffloadRot();
        // Both references are looked up again on landing, because the farm or the item may be gone
        // by then.
        Engine::Ref<Farm> target(farm);
        Engine::Ref<Engine::GameObject> landed(&item->gameObject());
        std::function<void()> onLanded;
        // An animal is handed to the farm as an object before it jumps, so it is kept. Any other
        // item is only a picture of the unit: the farm's count grows when it lands, and the
        // picture is destroyed.
        if (_animalFarmer) {
            farm->AddToStorage(1, item);
            if (auto* animal = item->GetComponent<AIAnimal>()) animal->OnStore();
        } else {
            if (auto* storage = dynamic_cast<ResourceStorage*>(farm->GetStorage())) storage->AddToIncoming(1);
            onLanded = [target, landed] {
                if (Farm* f = target.Get()) f->AddToStorage(1, nullptr);
                if (Engine::GameObject* object = landed.Get()) Engine::World::Current().Destroy(object);
            };
        }
        // The turn and the jump both last 0.25 seconds and run together. Only the jump is awaited,
        // so three units take about 0.75 seconds when the storage has room.
        Engine::Tweens::To([item] { return item->rotation(); }, [item](Engine::Quaternion q) { item->SetRotation(q); },
                           turn, 0.25f)
            .SetTarget(item);
        Engine::Tween jump = Engine::Tweens::Jump(*item, to, 2.0f, 1, 0.25f);
        if (onLanded) jump.OnComplete(onLanded);
        co_await jump;
    }
    ToggleHoldingAnim(false);
    _offloading = false;
}

void AIFarmer::SetBodyBool(const std::string& name, bool value) {
    if (Character* character = _character.Get())
        if (CharacterBody* body = character->Body()) body->SetBool(name, value);
}

void AIFarmer::ToggleHoldingAnim(bool value) {
    SetBodyBool(HOLDING, value);
}

void AIFarmer::ToggleMovingAnim(bool value) {
    SetBodyBool(MOVE, value);
}

void AIFarmer::ToggleIdleFX(bool value) {
    if (Engine::GameObject* fx = idleFx.Get()) fx->SetActive(value);
}

void AIFarmer::ToggleGatherAnim(bool value) {
    // Start and finish are triggers, so a repeated call with the same value must not fire them
    // again. The tree can therefore call this freely.
    if (value == _gatherPlaying) return;
    _gatherPlaying = value;
    if (Character* character = _character.Get())
        if (CharacterBody* body = character->Body()) body->SetTrigger(value ? _gatherStart : _gatherFinish);
}
