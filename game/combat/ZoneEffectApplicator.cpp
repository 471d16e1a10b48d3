/*
 * Applies a list of effects at a fixed interval to the targets inside a trigger volume. Trigger
 * enter and exit events and unit deaths maintain `_entered`; GameUpdate counts time and hands each
 * due tick to ApplyToEntered, which walks a copy of that list. The particle effect follows the
 * outcome of the latest tick.
 */
#include "game/combat/ZoneEffectApplicator.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "game/combat/Unit.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/DataFieldTraits.h"
#include "game/foundation/scenes/CoreSceneManager.h"

void ZoneEffectApplicator::RegisterFields(Engine::TypeBinding<ZoneEffectApplicator>& b) {
    b.Field("condition", &ZoneEffectApplicator::condition);
    b.Field("tickTimer", &ZoneEffectApplicator::tickTimer);
    b.Field("effectToPlay", &ZoneEffectApplicator::effectToPlay);
    b.Field("effects", &ZoneEffectApplicator::effects);
    b.Field("targetTeam", &ZoneEffectApplicator::targetTeam);
}

void ZoneEffectApplicator::OnEnable() {
    if (The::CoreSceneManager) The::CoreSceneManager->SubscribeForUpdate(this);
    if (!_listening) {
        _diedHandler = GameEvents::OnUnitDied.Add([this](Unit* unit) { Remove(unit); });
        _listening = true;
    }
}

void ZoneEffectApplicator::OnDisable() {
    if (The::CoreSceneManager) The::CoreSceneManager->UnsubscribeForUpdate(this);
    // `_progress` is left as it is, so a zone enabled again resumes its partly elapsed tick.
    if (_listening) {
        GameEvents::OnUnitDied.Remove(_diedHandler);
        _listening = false;
    }
    // Disabling sends no exits, and enabling again sends fresh entries: the list starts over.
    _entered.clear();
}

void ZoneEffectApplicator::OnTriggerEnter(Engine::Collider& other) {
    ITargetable* target = other.gameObject().GetComponent<ITargetable>();
    // A target with two colliders inside holds two entries and gets the effects twice per tick.
    // Each exit takes one entry away, so the target stays listed until its last collider leaves.
    if (target && target->GetTeamId() == targetTeam) _entered.emplace_back(target);
}

void ZoneEffectApplicator::OnTriggerExit(Engine::Collider& other) {
    if (ITargetable* target = other.gameObject().GetComponent<ITargetable>()) Remove(target);
}

void ZoneEffectApplicator::Remove(ITargetable* target) {
    if (!target) return;
    auto it = std::find_if(_entered.begin(), _entered.end(),
                           [target](const Engine::Ref<ITargetable>& entry) { return entry.Get() == target; });
    if (it != _entered.end()) _entered.erase(it);
}

void ZoneEffectApplicator::GameUpdate(float deltaTime) {
    // This also keeps a zero interval away from the fmod below.
    if (!(tickTimer > 0.0f)) return;
    _progress += deltaTime;
    if (_progress < tickTimer) return;
    // The remainder carries over, so ticks don't drift: with an interval of 2, a progress of 2.2
    // applies once and leaves 0.2. A long frame still applies only once: 5.0 leaves 1.0 and the
    // skipped tick is lost.
    _progress = std::fmod(_progress, tickTimer);
    ApplyToEntered();
}

void ZoneEffectApplicator::ApplyToEntered() {
    // Destroyed targets leave no entry behind.
    std::erase_if(_entered, [](const Engine::Ref<ITargetable>& entry) { return !entry; });
    _walk.assign(_entered.begin(), _entered.end());
    bool affected = false;
    for (const Engine::Ref<ITargetable>& entry : _walk) {
        ITargetable* target = entry.Get();
        // A unit killed earlier in this walk is no longer available.
        if (!target || !target->IsAvailable() || !target->FitsCondition(condition)) continue;
        // Each effect goes in a call of its own. Availability and condition are checked once per
        // entry, before the first effect, not between effects.
        for (const Effect& effect : effects) target->ApplyEffects(std::span<const Effect>(&effect, 1));
        affected = true;
    }
    _walk.clear();
    if (Engine::ParticleSystem* visual = effectToPlay.Get()) {
        if (affected) {
            visual->Play();
        } else {
            // A tick that reached nobody stops only the emission, so particles already in the air
            // can finish.
            visual->Stop(true, Engine::ParticleSystemStopBehavior::StopEmitting);
        }
    }
}
