/*
 * Raises units for a caster, either near it or on a body found within range. CanActivate holds the
 * limit by counting the living summons, and for necromancy it also looks for a body, which is
 * remembered for the cast that follows. Each summon's death takes it off the list and so frees its
 * place under the limit. Killing the ability kills its remaining summons too.
 */
#include "game/combat/SummonAbility.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "game/ai/AIUnit.h"
#include "game/combat/CombatComponent.h"
#include "game/combat/ITargetable.h"
#include "game/combat/LevelController.h"
#include "game/combat/Unit.h"
#include "game/foundation/core/The.h"
#include "game/foundation/core/Utils.h"
#include "game/foundation/data/AbilityData.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/data/GameUtils.h"

SummonAbility::~SummonAbility() {
    for (const Listening& entry : _listening) {
        // A unit destroyed earlier reads as empty here, so only those still existing have a
        // handler to remove.
        if (Unit* unit = entry.unit.Get()) unit->onKilled.Remove(entry.handler);
    }
}

int32_t SummonAbility::LivingSummons() {
    // Destroyed units are dropped before counting; one that vanished without a killed event would
    // otherwise hold its place for good.
    std::erase_if(_summons, [](const Engine::Ref<Unit>& unit) { return !unit; });
    return static_cast<int32_t>(_summons.size());
}

bool SummonAbility::CanActivate(ITargetable* target, float sqrDistance) {
    (void)target;
    (void)sqrDistance;
    if (!_data || _active || OnCooldown()) return false;
    // With a limit of 3, a summon is allowed while two live and refused while three do.
    if (LivingSummons() >= _data->limit) return false;
    // This question has a side effect: the body found is stored in _activeSummonTarget, and the
    // cast tries that one first.
    if (_data->SummonType == SummonType::Necromancy) return FindDeadTarget() != nullptr;
    return true;
}

void SummonAbility::HandleCastType(ITargetable* target) {
    if (!_data || _data->type != AbilityData::Type::Summon) {
        Ability::HandleCastType(target);
        return;
    }
    if (_data->SummonType == SummonType::Necromancy) {
        SummonDead();
        return;
    }
    Unit* caster = Caster();
    if (!caster) return;
    Summon(caster->GetPosition(CharacterBody::Bone::Root) + Utils::RandomPointInAnnulusVector3(2.0f, 4.0f));
}

ITargetable* SummonAbility::FindDeadTarget() {
    // A remembered body counts only while it still lies there to be raised: one that lives again
    // (the player's respawn) or cannot be raised any more is forgotten.
    if (ITargetable* body = _activeSummonTarget.Get()) {
        Engine::GameObject* object = body->GetGameObject();
        if (object && object->activeInHierarchy() && !body->IsAvailable() && body->CanBeResurrected())
            return body;
        _activeSummonTarget = nullptr;
    }
    Unit* caster = Caster();
    if (!caster || !_data) return nullptr;
    // The buffer's size caps how many colliders one search can see. The first body in the result
    // order that can be raised is taken, which need not be the nearest.
    const int count = Engine::Physics::OverlapSphereNonAlloc(
        caster->GetPosition(CharacterBody::Bone::Root), _data->range, results.data(),
        static_cast<int>(results.size()), GameUtils::GetDefaultTargetLayer());
    for (int i = 0; i < count; ++i) {
        Engine::Collider* collider = results[static_cast<size_t>(i)];
        ITargetable* body = collider ? collider->gameObject().GetComponent<ITargetable>() : nullptr;
        if (!body || body->IsAvailable() || !body->CanBeResurrected()) continue;
        _activeSummonTarget = body;
        return body;
    }
    return nullptr;
}

void SummonAbility::SummonDead() {
    // Looked up again at cast time, because the body may have risen or gone since CanActivate was
    // asked. If no other is found, the cast raises nothing.
    ITargetable* body = FindDeadTarget();
    if (!body) return;
    Summon(body->GetPosition(CharacterBody::Bone::Root));
    // The body is switched off only after its position has been used, and the memory is cleared so
    // that the next cast searches afresh.
    if (Engine::GameObject* object = body->GetGameObject()) object->SetActive(false);
    _activeSummonTarget = nullptr;
}

void SummonAbility::Summon(Engine::Vector3 position) {
    Unit* caster = Caster();
    LevelController* level = The::LevelController.Get();
    if (!caster || !level || !_data) return;
    const UnitDatabase* units =
        The::Resources && The::Resources->database ? The::Resources->database->units.get() : nullptr;
    // Stays Unset when the database is absent or has no entry for the summon; the unit is
    // requested all the same.
    UnitBehaviourTree::BehaviourType behaviour = UnitBehaviourTree::BehaviourType::Unset;
    if (units) {
        auto found = units->map.find(_data->summon);
        if (found != units->map.end() && found->second) behaviour = found->second->behaviourType;
    }
    AIUnit* unit = level->CreateUnit(caster->GetTeamId(), _data->summon, position, caster->Orders(), behaviour);
    if (!unit) return;
    _summons.emplace_back(unit);
    if (_data->spellVfx) PlaceVFXAt(position);
    if (The::Resources && The::Resources->database && The::Resources->database->statusStatusEffects) {
        const Effect sickness = The::Resources->database->statusStatusEffects->Search("summon_sickness");
        unit->ApplyEffects(std::span<const Effect>(&sickness, 1));
    }
    // The ability's own effects come after the summoning sickness, so both are handed to the unit
    // before its death handler is attached.
    unit->ApplyEffects(_data->effectsForApplying());
    std::weak_ptr<Ability> self = weak_from_this();
    // The handler holds the ability weakly: a shared pointer would let the unit keep it alive, and
    // a raw one could dangle. Once the ability is gone the handler does nothing. The static cast
    // holds because the weak pointer was taken from this very object.
    const int handler = unit->onKilled.Add([self](Unit* killed) {
        if (auto ability = std::static_pointer_cast<SummonAbility>(self.lock())) ability->OnSummonKilled(killed);
    });
    // Entries of destroyed units are dropped at each new summon, so the list does not keep growing
    // over a long battle.
    std::erase_if(_listening, [](const Listening& entry) { return !entry.unit; });
    _listening.push_back({Engine::Ref<Unit>(unit), handler});
}

void SummonAbility::OnSummonKilled(Unit* unit) {
    std::erase_if(_summons, [unit](const Engine::Ref<Unit>& summon) { return !summon || summon.Get() == unit; });
}

void SummonAbility::Kill() {
    Ability::Kill();
    // Each death takes its unit off the list, so a copy is walked.
    const std::vector<Engine::Ref<Unit>> summons = _summons;
    // Walks from the newest summon to the oldest. The test comes before the decrement, so three
    // summons give the indexes 2, 1, 0 and an empty list ends at once without the unsigned index
    // wrapping.
    for (size_t i = summons.size(); i-- > 0;) {
        if (Unit* unit = summons[i].Get()) unit->ForceKill();
    }
}
