/*
 * Adds flames and a chicken throw to the basic altar. The flame state is never set directly: Init,
 * a level-up, a delivery and a finished sacrifice all end in CheckFlamesActive, which works it out
 * again from the Flames pile. The throw hangs on progress turning true and only moves a visual,
 * while RemoveFromPile drops animal visuals once the base class has taken the amount.
 */
#include "game/base/altars/VolcanoSacrificer.h"

#include "engine/time/Tweens.h"
#include "game/base/resources/IPickable.h"
#include "game/ai/AIAnimal.h"
#include "game/base/storages/AnimalStorage.h"

void VolcanoSacrificer::RegisterFields(Engine::TypeBinding<VolcanoSacrificer>& b) {
    auto base = b.As<Sacrificer>();
    Sacrificer::RegisterFields(base);
    b.Field("ritualFlamesVfx", &VolcanoSacrificer::ritualFlamesVfx)
        .Field("ritualFlamesOnOffVfx", &VolcanoSacrificer::ritualFlamesOnOffVfx);
}

void VolcanoSacrificer::Init(Building* owner) {
    Sacrificer::Init(owner);
    CheckFlamesActive();
}

void VolcanoSacrificer::OnBuildingLevelUp(int32_t level) {
    (void)level;
    // Sends the current state down the same path as a real change, so a level-up during progress
    // also calls ThrowChicken.
    OnProgressStateChanged(InProgress());
    CheckFlamesActive();
}

bool VolcanoSacrificer::HasFlames() {
    SacrificialPile* pile = GetPileByResourceType(Resource::Type::Flames);
    return pile && pile->AmountInStorage() > 0;
}

void VolcanoSacrificer::CheckFlamesActive() {
    const bool previous = _flamesActive;
    _flamesActive = HasFlames();
    if (Engine::ParticleSystem* flames = ritualFlamesVfx.Get()) {
        if (_flamesActive) {
            flames->Play();
        } else {
            // Particles already in the air live out their time instead of vanishing at once.
            flames->Stop(true, Engine::ParticleSystemStopBehavior::StopEmitting);
        }
    }
    // The burst marks a change in either direction: going from 0 to 3 flames plays it, going from
    // 3 to 5 does not. The state starts as false, so a volcano that already holds flames at Init
    // plays it too.
    if (previous != _flamesActive) {
        if (Engine::ParticleSystem* burst = ritualFlamesOnOffVfx.Get()) burst->Play();
    }
}

void VolcanoSacrificer::OnProgressStateChanged(bool value) {
    Sacrificer::OnProgressStateChanged(value);
    if (value) ThrowChicken();
}

// The chicken stays counted in its pile until a ritual consumes the pile.
void VolcanoSacrificer::ThrowChicken() {
    SacrificialPile* pile = GetPileByResourceType(Resource::Type::Chicken);
    auto* storage = pile ? dynamic_cast<AnimalStorage*>(pile->pileStorage.Get()) : nullptr;
    AnimalStorageHolder* holder = storage ? storage->storageHolder.Get() : nullptr;
    Engine::Transform* chicken = holder ? holder->GetStoredVisual(false) : nullptr;
    // A missing pile, animal storage, holder or visual all end here, and the ritual goes on
    // without a throw.
    if (!chicken) return;
    // Keeps to one throw at a time; the flag avoids killing a sequence that was never created.
    if (_hasSequence) _progressStartSequence.Kill();
    const Engine::Vector3 target =
        (rewardFlyFromTarget ? rewardFlyFromTarget->position() : transform().position()) - Engine::Vector3(0.0f, 0.5f, 0.0f);
    // The callbacks run later, when the chicken may be gone, so they hold a reference they can
    // check instead of the raw pointer.
    Engine::Ref<Engine::Transform> thrown(chicken);
    _progressStartSequence = Engine::Tweens::NewSequence();
    _hasSequence = true;
    _progressStartSequence.SetTarget(this);
    _progressStartSequence.AppendInterval(1.25f);
    _progressStartSequence.AppendCallback([thrown] {
        Engine::Transform* t = thrown.Get();
        if (!t) return;
        // An object with both components is consumed as a pickable only.
        if (auto* pickable = t->GetComponent<IPickable>()) {
            pickable->OnConsume();
        } else if (auto* animal = t->GetComponent<AIAnimal>()) {
            animal->OnConsume();
        }
    });
    _progressStartSequence.Append(Engine::Tweens::Jump(*chicken, target, 2.5f, 1, 0.3f).SetEase(Engine::Ease::Linear));
    _progressStartSequence.AppendCallback([thrown] {
        if (Engine::Transform* t = thrown.Get()) t->gameObject().SetActive(false);
    });
}

void VolcanoSacrificer::FinalizeSacrificeSequence() {
    Sacrificer::FinalizeSacrificeSequence();
    CheckFlamesActive();
}

void VolcanoSacrificer::OnResourceAddedToPile(Engine::Transform* resourceTr) {
    Sacrificer::OnResourceAddedToPile(resourceTr);
    CheckFlamesActive();
}

bool VolcanoSacrificer::RemoveFromPile(SacrificialPile& pile) {
    const bool removed = Sacrificer::RemoveFromPile(pile);
    // Visuals go only after the base class confirms the removal, so a refused removal leaves the
    // animals on show.
    if (removed && pile.IsAnimalPile()) {
        if (auto* storage = dynamic_cast<AnimalStorage*>(pile.pileStorage.Get()))
            storage->RemoveVisual(pile.minResourceAmount);
    }
    return removed;
}
