/*
 * Gives a combat unit a visible character: the AIUnit base decides movement, health and statuses,
 * and the overrides here pass the outcome on to the body's animator. Setup binds the Character and
 * spreads the unit's radius over shadow, path agent and collider. GameUpdate arrives from the
 * scene manager's update set, which the unit joins and leaves through one flag. OnKilled ends the
 * unit's life in a fixed order, takes away its path agent and hands over to a coroutine that
 * removes the corpse.
 */
#include "game/ai/AICharacterUnit.h"

#include "engine/animation/Animator.h"
#include "engine/nav/IPathAgent.h"
#include "engine/nav/LocalAvoidance.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/World.h"
#include "engine/time/Awaitables.h"
#include "engine/time/RoutineScheduler.h"
#include "game/base/character/Character.h"
#include "game/base/character/CharacterBody.h"
#include "game/combat/CombatComponent.h"
#include "game/combat/LevelController.h"
#include "game/foundation/core/PoolManager.h"
#include "game/foundation/core/PoolableVFX.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/scenes/CoreSceneManager.h"
#include "game/presentation/effects/BlobShadowCaster.h"

CharacterBody* AICharacterUnit::Body() const {
    Character* character = _character.Get();
    return character ? character->Body() : nullptr;
}

// The flag is set only when a manager exists, so an enable that comes too early leaves it false
// and a later enable can still subscribe. It also keeps a repeated enable from subscribing twice.
void AICharacterUnit::OnEnable() {
    if (_subscribed || !The::CoreSceneManager) return;
    _subscribed = true;
    The::CoreSceneManager->SubscribeForUpdate(this);
}

void AICharacterUnit::OnDisable() {
    if (!_subscribed) return;
    _subscribed = false;
    if (The::CoreSceneManager) The::CoreSceneManager->UnsubscribeForUpdate(this);
}

void AICharacterUnit::Setup(std::shared_ptr<StrategyManager::Team> team, Engine::AssetRef<UnitData> data,
                            StrategyManager::Orders orders) {
    // Both arguments are moved into the base here, so the rest of the method must read them back
    // through GetTeamId() and Data().
    AIUnit::Setup(std::move(team), std::move(data), orders);
    _character = GetComponent<Character>();
    if (Character* character = _character.Get()) {
        character->Setup();
        if (CharacterBody* body = character->Body()) body->SetTeamColor(GetTeamId());
    }
    SetupHealthBar();
    const UnitData* unitData = Data();
    if (!unitData) return;
    const float radius = unitData->sizeRadius;
    // The radius is doubled into a diameter: a sizeRadius of 0.5 gives a shadow scale of 1.0. The
    // agent and the capsule take the radius as it is.
    if (auto* shadow = GetComponentInChildren<BlobShadowCaster>(true)) shadow->OverrideScale(radius * 2.0f);
    if (Engine::IPathAgent* agent = PathFinder()) agent->radius = radius;
    if (auto* capsule = GetComponent<Engine::CapsuleCollider>()) capsule->radius = radius;
}

void AICharacterUnit::GameUpdate(float deltaTime) {
    if (!IsAvailable()) return;
    AIUnit::GameUpdate(deltaTime);
    // Asked a second time because the base update can kill the unit through a ticking status, and
    // a dead unit must not get a movement animation.
    if (!IsAvailable()) return;
    CharacterBody* body = Body();
    if (!body) return;
    const Engine::IPathAgent* agent = PathFinder();
    // Stays 0 without an agent or a path, which animates standing still. Otherwise it is the share
    // of the top speed in use: a velocity of 1.5 with a maxSpeed of 3 gives 0.5. The base update
    // has just refreshed maxSpeed.
    float ratio = 0.0f;
    // A unit slowed to a standstill has no speed to divide by.
    if (agent && agent->hasPath() && agent->maxSpeed > 0.0f) ratio = agent->velocity().magnitude() / agent->maxSpeed;
    body->AnimateMovement(ratio);
}

void AICharacterUnit::ModifyHealth(float value) {
    AIUnit::ModifyHealth(value);
    // Health is read after the base has applied the change, so a killing blow plays no hurt
    // animation that would compete with the death trigger.
    if (value < 0.0f && Health() > 0) {
        if (CharacterBody* body = Body()) body->SetTrigger(Character::take_damage);
    }
}

Engine::Vector3 AICharacterUnit::GetPosition(CharacterBody::Bone bodyPart) {
    if (bodyPart == CharacterBody::Bone::Root) return AIUnit::GetPosition(bodyPart);
    if (CharacterBody* body = Body()) {
        if (Engine::Transform* bone = body->GetBone(bodyPart)) return bone->position();
    }
    // Without a body or the wanted bone, a point two units above the unit's origin stands in for
    // it.
    return transform().position() + Engine::Vector3::up() * 2.0f;
}

void AICharacterUnit::OnStatusEffectGained(StatusEffect& status) {
    AIUnit::OnStatusEffectGained(status);
    // A status that is not active after the base has handled it must not switch the stun animation
    // on.
    if (!status.Active() || !status.Lists(EffectType::Stun)) return;
    if (CharacterBody* body = Body(); body && body->GetAnimator())
        body->GetAnimator()->SetFloat(Character::stun_state, 1.0f);
}

void AICharacterUnit::OnStatusEffectDeactivate(StatusEffect& status) {
    AIUnit::OnStatusEffectDeactivate(status);
    if (!status.Lists(EffectType::Stun)) return;
    if (CharacterBody* body = Body(); body && body->GetAnimator())
        body->GetAnimator()->SetFloat(Character::stun_state, 0.0f);
}

void AICharacterUnit::OnKilled() {
    AIUnit::OnKilled();
    // Index loop: deactivating may run the unit's own status reactions.
    for (size_t i = 0; i < StatusEffects().size(); ++i) {
        StatusEffect* status = StatusEffects()[i].get();
        if (status->Active()) status->Deactivate();
    }
    if (The::LevelController) The::LevelController->KillUnit(this);
    if (CharacterBody* body = Body()) body->SetTrigger(Character::death);
    if (CombatComponent* combat = Combat()) combat->SetEnabled(false);
    Engine::World& w = world();
    if (Engine::IPathAgent* agent = PathFinder()) w.Destroy(agent);
    // Clearing the reference makes PathFinder() return null, which turns later calls to
    // SetDestination, Stop and IsMoving into harmless no-ops.
    _pathfinder = nullptr;
    if (auto* avoidance = GetComponent<Engine::LocalAvoidance>()) w.Destroy(avoidance);
    Engine::StartCoroutine(*this, DisappearCorpse());
}

Engine::Routine AICharacterUnit::DisappearCorpse() {
    co_await Engine::WaitForSecondsRealtime(CorpseDelay);
    // The effect is optional: without resources, database or template the routine still goes on
    // and switches the corpse off, 1.6 real seconds after death in all.
    const GameResourcesData* data = The::Resources ? The::Resources->database.get() : nullptr;
    if (data && data->corpseDisappearEffect) {
        const Engine::TemplateRef& effect = data->corpseDisappearEffect;
        if (auto* copy = PoolManager::Spawn<Engine::GameObject>(effect)) {
            copy->transform().SetPosition(transform().position());
            if (auto* vfx = copy->GetComponent<PoolableVFX>()) vfx->Init(effect);
        }
    }
    co_await Engine::WaitForSecondsRealtime(DeactivateDelay);
    gameObject().SetActive(false);
}
