/*
 * Runs a character: Setup collects its components, body and tools, and from then on each physics
 * step makes one overlap query and offers the result to the components in order. The first
 * component that acts ends the step. When none acts for a while, the default tool goes back into
 * the hand. Gathering and respawn effects are played on request, using shared data and sounds that
 * may be absent.
 */
#include "game/base/character/Character.h"

#include <algorithm>
#include <span>

#include "engine/animation/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "game/ai/AIUnit.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/core/PoolManager.h"
#include "game/foundation/core/The.h"

// The strings must match the animator's parameters and do not always follow the C++ names:
// cast_finished stands for Cast_Finish and work for Mine.
const int Character::hit = Engine::Animator::StringToHash("Hit");
const int Character::cast = Engine::Animator::StringToHash("Cast");
const int Character::shoot = Engine::Animator::StringToHash("Shoot");
const int Character::move = Engine::Animator::StringToHash("Move");
const int Character::cancel = Engine::Animator::StringToHash("Cancel");
const int Character::cast_finished = Engine::Animator::StringToHash("Cast_Finish");
const int Character::take_damage = Engine::Animator::StringToHash("Take_Damage");
const int Character::death = Engine::Animator::StringToHash("Death");
const int Character::revive = Engine::Animator::StringToHash("Revive");
const int Character::stun_state = Engine::Animator::StringToHash("Stun_State");
const int Character::work = Engine::Animator::StringToHash("Mine");

namespace {

const GameResourcesData* CentralData() {
    if (!The::Resources) return nullptr;
    return The::Resources->database.get();
}

// Prefers the global sound set and falls back to the one in the resources; null when neither is
// there, so callers must test it.
const Sounds* SoundRegistry() {
    if (The::Sounds) return The::Sounds.get();
    if (The::Resources) return The::Resources->sfx.get();
    return nullptr;
}

} // namespace

// Until this has been called FixedUpdate does nothing, since the component list and the layer mask
// are not filled yet.
void Character::Setup() {
    _initialized = true;
    SetupComponents();
}

void Character::SetupComponents() {
    SetupCharacterComponents();
    _body = GetComponentInChildren<CharacterBody>(true);
    // AI units get components and a body but no tools, so the tool steps elsewhere in this class
    // skip them.
    if (GetComponent<AIUnit>()) return;
    if (!_body) return;
    _tools = _body->gameObject().GetComponent<CharacterTools>();
    if (!_tools) _tools = _body->gameObject().AddComponent<CharacterTools>();
    SetupTools();
}

void Character::SetupCharacterComponents() {
    std::vector<CharacterComponent*> found = GetComponentsInChildren<CharacterComponent>();
    std::stable_sort(found.begin(), found.end(), [](CharacterComponent* a, CharacterComponent* b) {
        return a->GetOrderIndex() < b->GetOrderIndex();
    });
    // List and mask are rebuilt from nothing, so a second setup leaves no duplicates or stale
    // layers.
    _characterComponents.clear();
    _layerMask = 0;
    for (CharacterComponent* component : found) {
        _characterComponents.emplace_back(component);
        component->Init(this);
        // One mask serves all components: masks 1 and 4 combine to 5. Each component may therefore
        // receive colliders that only another asked for and has to filter them itself.
        _layerMask |= component->GetInteractionLayer();
    }
}

void Character::SetupTools() {
    if (!_tools) return;
    // Must come before a tool is first equipped, because models are parented to the holder when
    // they are made.
    _tools->SetHolderBone(_body ? _body->GetBone(CharacterBody::Bone::ToolHolder) : nullptr);
    _tools->AddAllTools();
}

// The tool is equipped before its type is checked, so a staff goes into the hand but plays no
// swing or sound.
void Character::AnimateGathering(ToolType toolType) {
    if (_tools) _tools->EquipTool(toolType);
    const Sounds* sounds = SoundRegistry();
    Engine::AssetRef<SoundEffect> sound;
    switch (toolType) {
    case ToolType::Axe:
        if (sounds) sound = sounds->startHitAxe;
        break;
    case ToolType::Pickaxe:
        if (sounds) sound = sounds->startHitPickaxe;
        break;
    case ToolType::Sickle:
        if (sounds) sound = sounds->startHitSickle;
        break;
    default:
        return;
    }
    if (_body) _body->SetTrigger(hit);
    if (sound) sound->Play3D(transform().position(), 1.0f);
}

void Character::PlayRespawn() {
    // The model is shown first so that the trigger reaches an active body.
    ToggleVisual(true);
    if (_body) _body->SetTrigger(revive);
    const GameResourcesData* data = CentralData();
    if (!data || !data->playerSpawnEffect) return;
    // The same template is used to spawn and to return the copy, which ties it to one pool.
    Engine::TemplateRef effect = data->playerSpawnEffect;
    if (auto* copy = PoolManager::Spawn<Engine::GameObject>(effect)) {
        copy->transform().SetPosition(transform().position());
        PoolManager::ReturnObjectToPool(effect, copy, 2.0f);
    }
}

void Character::ToggleVisual(bool value) {
    if (_body) _body->gameObject().SetActive(value);
}

void Character::FixedUpdate() {
    if (!_initialized) return;
    // No component asks for anything around it (AI units have none): the query could find nothing.
    const int count = _layerMask == 0 ? 0
                                      : Engine::Physics::OverlapSphereNonAlloc(transform().position(), CHECK_RADIUS,
                                                                               _interactionObjectsNonAlloc.data(),
                                                                               InteractionBufferSize, _layerMask);
    // The span covers just the filled part of the buffer; what lies behind it is left from earlier
    // steps.
    const std::span<Engine::Collider* const> nearby(_interactionObjectsNonAlloc.data(),
                                                    static_cast<size_t>(count));
    // Components are called even with nothing nearby, as some, like EngageComponent, do not use
    // the colliders. Those after the one that acts get no call in this step.
    for (const auto& component : _characterComponents) {
        if (!component) continue;
        if (component->DoAction(nearby)) {
            _lastActionTimer = 0.0f;
            return;
        }
    }
    if (!_tools || _tools->DefaultToolEquipped()) return;
    // Time counts only while another tool is held. With steps of 0.02 seconds, the 68th idle step
    // passes 1.35 and brings the default tool back.
    _lastActionTimer += Engine::Time::deltaTime();
    if (_lastActionTimer >= DefaultToolDelay) _tools->EquipDefaultTool();
}

void Character::RegisterFields(Engine::TypeBinding<Character>& b) {
    (void)b;
}
