/*
 * Drives one farm animal through roaming, being carried, stored and consumed. Init gives it a
 * look, a copy of its data and perhaps a home spawner; while enabled it is subscribed for updates,
 * and GameUpdate runs the pick-up delay and the behaviour tree. Being picked up, being stored and
 * that delay together decide whether it can be taken. Changes of state stop the path agent, switch
 * it on or off where needed and swap animation triggers. Losing its home in OnStore is what later
 * turns Roam into a walk off the map.
 */
#include "game/ai/AIAnimal.h"

#include "engine/animation/Animator.h"
#include "engine/core/Color.h"
#include "engine/scene/World.h"
#include "engine/time/Ease.h"
#include "engine/time/Tweens.h"
#include "game/ai/AIFarmer.h"
#include "game/ai/AnimalBehaviourTree.h"
#include "game/ai/AnimalSpawner.h"
#include "game/base/resources/BaseLookups.h"
#include "game/foundation/core/The.h"
#include "game/foundation/core/Utils.h"
#include "game/foundation/data/AnimalDatabase.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/scenes/CoreSceneManager.h"
#include "game/presentation/effects/BlobShadowCaster.h"
#include "game/ui/WorldText.h"

namespace {

// A shared empty record for animals not yet given data; being static, it lets GetIcon return a
// reference that stays valid.
const AnimalData& NoData() {
    static const AnimalData none;
    return none;
}

} // namespace

void AIAnimal::RegisterFields(Engine::TypeBinding<AIAnimal>& b) {
    b.Field("visualParent", &AIAnimal::visualParent);
}

// Defined here, where AnimalData is complete; the header only declares it, and the unique_ptr
// member needs the full type to delete it.
AIAnimal::AIAnimal() = default;
AIAnimal::~AIAnimal() = default;

// Resource values 100 to 102 become 1 to 3: 101 gives 2, Pig. Anything outside is Invalid, so a
// new animal needs both range checks widened.
AIAnimal::Type AIAnimal::GetAnimalTypeByResourceType(Resource::Type type) {
    const int32_t value = static_cast<int32_t>(type);
    if (value < 100 || value > 102) return Type::Invalid;
    return static_cast<Type>(value - 99);
}

Resource::Type AIAnimal::GetResourceType() const {
    const int32_t value = static_cast<int32_t>(_type);
    if (value < 1 || value > 3) return Resource::Type::Unset;
    return static_cast<Resource::Type>(value + 99);
}

const std::string& AIAnimal::GetIcon() const {
    return (_data ? *_data : NoData()).icon;
}

float AIAnimal::IdleTime() const {
    return (_data ? *_data : NoData()).timeToIdle;
}

// Either component may be absent, so the users of both references check them first.
void AIAnimal::Awake() {
    _pathfinder = GetComponent<Engine::IPathAgent>();
    _behaviourTree = GetComponent<AnimalBehaviourTree>();
}

void AIAnimal::OnEnable() {
    if (The::CoreSceneManager) The::CoreSceneManager->SubscribeForUpdate(this);
}

void AIAnimal::OnDisable() {
    if (The::CoreSceneManager) The::CoreSceneManager->UnsubscribeForUpdate(this);
}

// Falls back to empty data when the database or its entry is missing; the type is still set.
void AIAnimal::Init(Type type) {
    const GameResourcesData* central = BaseLookups::CentralData();
    if (const AnimalDatabase* database = central ? central->animals.get() : nullptr) {
        auto found = database->data.find(type);
        if (found != database->data.end()) {
            Init(found->second, type, nullptr);
            return;
        }
    }
    Init(NoData(), type, nullptr);
}

void AIAnimal::Init(const AnimalData& data, Type type, AnimalSpawner* home) {
    if (Engine::Transform* parent = visualParent.Get()) {
        // Walks a copy of the child list, so that destroying children cannot disturb the loop.
        for (Engine::Transform* child : std::vector<Engine::Transform*>(parent->children()))
            world().Destroy(&child->gameObject());
        if (data.visualPrefab) world().Instantiate(*data.visualPrefab, parent);
    }
    // The cached animator belonged to the old visual; GetAnimator looks for one again at its next
    // use.
    _animator.Reset();
    _data = std::make_unique<AnimalData>(data);
    _type = type;
    _home = home;
    if (Engine::Transform* parent = visualParent.Get()) {
        // Pops in from nothing to full size in a quarter of a second, overshooting slightly on the
        // way.
        parent->SetLocalScale(Engine::Vector3::zero());
        Engine::Tweens::Scale(*parent, 1.0f, 0.25f).SetEase(Engine::Ease::OutBack);
    }
    if (auto* shadow = GetComponentInChildren<BlobShadowCaster>(true))
        shadow->OverrideScale(type == Type::Chicken ? 0.8f : 1.0f);
}

Engine::Animator* AIAnimal::GetAnimator() {
    if (!_animator) _animator = GetComponentInChildren<Engine::Animator>(true);
    return _animator.Get();
}

void AIAnimal::PlayTrigger(const std::string& name) {
    if (Engine::Animator* animator = GetAnimator()) animator->SetTrigger(name);
}

void AIAnimal::ResetTrigger(const std::string& name) {
    if (Engine::Animator* animator = GetAnimator()) animator->ResetTrigger(name);
}

void AIAnimal::SetAgentEnabled(bool value) {
    if (Engine::IPathAgent* agent = _pathfinder.Get()) agent->SetEnabled(value);
}

// Also takes an animal out of storage, hence the cleared flag. The agent is switched off so that
// it does not steer a carried animal, and waiting idle or run triggers are cleared so they cannot
// compete with the pick-up.
void AIAnimal::Pickup() {
    PickupObject::Pickup();
    _stored = false;
    Stop();
    SetAgentEnabled(false);
    ResetTrigger("Idle_Sheep");
    ResetTrigger("Run_Sheep");
    PlayTrigger("Pick_Up_Sheep");
    if (_data) BaseLookups::Play3D(_data->pickedVoice, transform().position());
    Speak();
}

void AIAnimal::Release() {
    PickupObject::Release();
    Stop();
    SetAgentEnabled(true);
    ResetTrigger("Idle_Sheep");
    ResetTrigger("Run_Sheep");
    PlayTrigger("Drop_Sheep");
    PlayTrigger("Land_Sheep");
    // Blocks picking up again for one second, which GameUpdate counts down.
    _unpickableTimer = UnpickableAfterRelease;
    Speak();
}

void AIAnimal::OnConsume() {
    // A stored animal lost its home in OnStore, so consuming it later tells no spawner.
    if (AnimalSpawner* home = _home.Get()) home->OnConsumed();
    PickupObject::OnConsume();
    PlayTrigger("Throw_Sheep");
    if (_data) BaseLookups::Play3D(_data->scaredVoice, transform().position());
    Speak();
}

void AIAnimal::OnStore() {
    Stop();
    _home.Reset();
    _stored = true;
    SetAgentEnabled(false);
    // The effect is created on the first store and kept as a child; later stores only switch it on
    // again.
    if (!_onStoreFX && _data && _data->onStoreFX) _onStoreFX = world().Instantiate(*_data->onStoreFX, &transform());
    if (Engine::GameObject* fx = _onStoreFX.Get()) fx->SetActive(true);
    ToggleCollider(false);
    PlayTrigger("Store_Sheep");
    Speak();
}

bool AIAnimal::IsPickable() {
    return !IsPickedUp() && !_stored && _unpickableTimer <= 0.0f;
}

void AIAnimal::Reparent() {
    AnimalSpawner* home = _home.Get();
    transform().SetParent(home ? &home->transform() : nullptr, true);
}

// Counts as picked up even without a farmer; only the jump and the handover are skipped.
void AIAnimal::GetPickedUpByFarmer(AIFarmer* farmer) {
    Pickup();
    if (!farmer) return;
    const Engine::Vector3 top = farmer->GetStackTopPosition();
    // The jump ends a quarter of a second later, when farmer or animal may be gone, so the
    // callback holds references it can test instead of raw pointers. The target is the stack top
    // at the start.
    Engine::Ref<AIFarmer> carrier(farmer);
    const Engine::Ref<Engine::Transform> self(&transform());
    Engine::Tweens::Jump(transform(), top, 2.0f, 1, 0.25f).OnComplete([carrier, self] {
        AIFarmer* f = carrier.Get();
        if (f && self) f->AddResourceToStorage(1, self.Get());
    });
}

void AIAnimal::Speak() {
    if (!_data) return;
    WorldText::Spawn(_data->speak, transform().position() + Engine::Vector3(0.0f, 1.0f, 0.0f),
                     Engine::Color(1.0f, 0.86f, 0.58f, 1.0f), 5.0f, "", false);
}

void AIAnimal::Stop() {
    if (Engine::IPathAgent* agent = _pathfinder.Get()) agent->ClearPath();
}

bool AIAnimal::IsMoving() const {
    const Engine::IPathAgent* agent = _pathfinder.Get();
    return agent && agent->hasPath() && !agent->reachedEndOfPath();
}

void AIAnimal::Wait() {
    Stop();
    PlayTrigger("Idle_Sheep");
}

void AIAnimal::Roam() {
    ResetTrigger("Idle_Sheep");
    PlayTrigger("Run_Sheep");
    AnimalSpawner* home = _home.Get();
    if (!home) {
        WanderOffMap();
        return;
    }
    if (Engine::IPathAgent* agent = _pathfinder.Get())
        agent->SetDestination(home->transform().position() + Utils::RandomPointInAnnulusVector3(0.0f, home->roamRadius));
}

// Needs repeated calls: each sets the destination again, and the one that finds the path finished
// destroys the animal.
void AIAnimal::WanderOffMap() {
    Engine::IPathAgent* agent = _pathfinder.Get();
    if (!agent) return;
    agent->SetDestination(_type == Type::Sheep ? SheepOffMapPoint : OffMapPoint);
    if (agent->reachedEndOfPath()) world().Destroy(&gameObject());
}

void AIAnimal::GameUpdate(float deltaTime) {
    // Can end slightly below zero, which is why IsPickable tests for zero or less.
    if (_unpickableTimer > 0.0f) _unpickableTimer -= deltaTime;
    if (AnimalBehaviourTree* tree = _behaviourTree.Get()) tree->GameUpdate(deltaTime);
}
