/*
 * Keeps a stack of same-kind objects and moves them with tweens. DoAction finds a target and
 * AdvanceProgress fills a timer until Pickup adds the object to _carrying, parents it to the stack
 * and starts its jump. The stack empties in two ways: Drop throws everything out and leaves the
 * rest to Release on landing, while TryToStorePickable and ConsumeSingle send off the top object
 * through TakeTop. StopCarrying ends both once nothing is left. Landing callbacks run later, so
 * they hold Refs and test them before use.
 */
#include "game/base/resources/Picker.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/Collider.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/time/Tweens.h"
#include "game/base/resources/BaseLookups.h"
#include "game/base/character/Character.h"
#include "game/base/resources/IStorable.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/presentation/HapticFeedback.h"
#include "game/presentation/sound/Sounds.h"
#include "game/ui/UIProgressDisplayManager.h"

namespace {

const std::string AnimalHold = "Animal_Hold";

// How far from the aimed drop point a walkable landing point may lie.
constexpr float DropSearchDistance = 10.0f;

void PlayRegistrySound(Engine::AssetRef<SoundEffect> Sounds::*sound, Engine::Vector3 at) {
    if (const Sounds* sounds = BaseLookups::SoundRegistry()) BaseLookups::Play3D(sounds->*sound, at);
}

} // namespace

void Picker::RegisterFields(Engine::TypeBinding<Picker>& b) {
    b.Field("pickableHolder", &Picker::pickableHolder);
}

bool Picker::CanDrop() const {
    if (!IsCarrying()) return false;
    // Refuses while the last object moved is still in the air, whether jumping onto the stack or
    // already being dropped.
    return !(_pickableTransform && Engine::Tweens::IsTweening(_pickableTransform.Get()));
}

bool Picker::DoAction(std::span<Engine::Collider* const> objectsNonAlloc) {
    if (!IsFull()) {
        for (Engine::Collider* collider : objectsNonAlloc) {
            if (!collider) continue;
            IPickable* pickable = collider->GetComponent<IPickable>();
            if (!pickable || !pickable->IsPickable()) continue;
            if (_carriedType && pickable->GetPickableType() != *_carriedType) continue;
            _targetPickable = pickable;
            AdvanceProgress();
            // False even with objects on the stack: carrying claims the step only when there is
            // nothing to pick up.
            return false;
        }
    }
    _targetPickable = nullptr;
    _pickProgress = 0.0f;
    return IsCarrying();
}

void Picker::AdvanceProgress() {
    _pickProgress += Engine::Time::deltaTime();
    if (_pickProgress > PickDuration) {
        Pickup(_targetPickable.Get());
        return;
    }
    if (The::UIProgressDisplayManager)
        The::UIProgressDisplayManager->DisplayProgress(&transform(), _pickProgress, UIProgressDisplay::Type::Player);
    if (const Sounds* sounds = BaseLookups::SoundRegistry()) {
        if (sounds->progressBar) {
            // Pitch climbs with progress: 0.75 at half a second, 1.5 at the end.
            if (Engine::AudioSource* source = sounds->progressBar->Play(1.0f)) source->SetPitch(_pickProgress * 1.5f);
        }
    }
}

// Prefers the assigned holder, then the head bone, then this object's own transform, so the result
// isn't null and callers can dereference it.
Engine::Transform* Picker::StackParent() const {
    if (pickableHolder) return pickableHolder.Get();
    Character* owner = character.Get();
    if (owner && owner->Body())
        if (Engine::Transform* head = owner->Body()->GetBone(CharacterBody::Bone::Head)) return head;
    return &transform();
}

void Picker::CenterStack(Engine::Transform& parent) const {
    const int children = static_cast<int>(parent.childCount());
    Engine::Vector3 local = parent.localPosition();
    // Slots count from column 0, so the parent itself shifts to centre them. Integer division: up
    // to 3 children give 0, while 4 to 6 give 1 and x = -0.5. The child count must be current, so
    // this is called after reparenting.
    local.x = -0.5f * static_cast<float>(std::max(children - 1, 0) / _maxHeight);
    parent.SetLocalPosition(local);
}

void Picker::SetHoldPose(bool on) {
    Character* owner = character.Get();
    if (!owner) return;
    if (CharacterTools* tools = owner->Tools()) {
        if (on)
            tools->UnequipTools();
        else
            tools->EquipDefaultTool();
    }
    CharacterBody* body = owner->Body();
    Engine::Animator* animator = body ? body->GetAnimator() : nullptr;
    if (!animator) return;
    const float end = on ? 1.0f : 0.0f;
    const float current = animator->GetFloat(AnimalHold);
    // The duration follows the distance left: a full blend takes 0.15 s, one starting at 0.4 on
    // its way to 1 takes 0.09 s, so the speed stays the same.
    Engine::Tweens::To([animator] { return animator->GetFloat(AnimalHold); },
                       [animator](float v) { animator->SetFloat(AnimalHold, v); }, end,
                       std::fabs(current - end) * 0.15f)
        .SetTarget(animator);
}

void Picker::Pickup(IPickable* pickable) {
    if (!pickable) return;
    Engine::Transform* objectTransform = pickable->GetTransform();
    _carriedType = pickable->GetPickableType();
    _pickProgress = 0.0f;
    _carrying.emplace_back(pickable);
    _pickableTransform = objectTransform;
    if (_carrying.size() == 1) onCarryStateChanged.Invoke(true);
    pickable->Pickup();

    if (objectTransform) {
        Engine::Transform* parent = StackParent();
        objectTransform->SetParent(parent, true);
        // The object is already a child here, so its index is the count minus one: as the fifth
        // child k is 4, giving column 1, row 1.
        const int k = static_cast<int>(parent->childCount()) - 1;
        const Engine::Vector3 slot(static_cast<float>(k / _maxHeight), static_cast<float>(k % _maxHeight),
                                   0.0f);
        CenterStack(*parent);
        // Read after the reparenting, so the tilt is relative to the stack; only the turn about y
        // is randomised.
        const Engine::Vector3 tilt = objectTransform->localEulerAngles();
        Engine::Tweens::LocalJump(*objectTransform, slot, 2.0f, 1, 0.253f);
        Engine::Tweens::LocalRotate(*objectTransform, {tilt.x, Engine::Random::Range(0.0f, 360.0f), tilt.z},
                                    0.253f);
    }
    SetHoldPose(true);
    HapticFeedback::Emit(0);
    PlayRegistrySound(&Sounds::pickUp, transform().position());
}

void Picker::Drop() {
    // The objects stay in _carrying while they fly; the landing callback calls Release, which
    // empties it.
    if (!IsCarrying()) return;
    Character* owner = character.Get();
    const Engine::Vector3 origin = owner ? owner->transform().position() : transform().position();
    Engine::NavWorld& nav = world().GetOrAddService<Engine::NavWorld>();
    Engine::Transform* holder = StackParent();
    const std::vector<Engine::Ref<IPickable>> carried = _carrying;
    for (const Engine::Ref<IPickable>& entry : carried) {
        IPickable* pickable = entry.Get();
        if (!pickable) continue;
        pickable->Reparent();
        Engine::Transform* t = pickable->GetTransform();
        if (!t) continue;
        // A pickup jump that is still running would pull against the drop jump.
        Engine::Tweens::Kill(t);
        // A pickup without a home of its own would otherwise ride along on the stack.
        if (t->parent() == holder) t->SetParent(nullptr, true);
        // Makes CanDrop return false until this jump is over.
        _pickableTransform = t;
        const float angle = Engine::Random::Range(0.0f, 360.0f);
        // The factor turns degrees into radians; an angle of 90 points along x, so the aim lies 2
        // units that way. Without a walkable point within DropSearchDistance the aim itself is
        // used.
        const Engine::Vector3 direction(std::sin(angle * 0.017453292f), 0.0f, std::cos(angle * 0.017453292f));
        const Engine::Vector3 aim = origin + direction * 2.0f;
        const Engine::Vector3 landing = nav.NearestPoint(aim, DropSearchDistance).value_or(aim);
        Engine::Ref<Picker> self(this);
        Engine::Tweens::Jump(*t, landing, 2.0f, 1, 0.25f).OnComplete([self] {
            if (self) self->Release();
        });
    }
    SetHoldPose(false);
}

void Picker::Release() {
    for (const Engine::Ref<IPickable>& entry : _carrying)
        if (IPickable* pickable = entry.Get()) pickable->Release();
    HapticFeedback::Emit(0);
    StopCarrying();
}

void Picker::StopCarrying() {
    _carriedType.reset();
    _carrying.clear();
    _pickableTransform = nullptr;
    _pickProgress = 0.0f;
    PlayRegistrySound(&Sounds::release, transform().position());
    // Invoked last, so listeners see an empty stack and no carried kind.
    onCarryStateChanged.Invoke(false);
}

IPickable* Picker::TakeTop() {
    if (_carrying.empty()) return nullptr;
    IPickable* top = _carrying.back().Get();
    if (!top) return nullptr;
    top->OnConsume();
    // Detached so that CenterStack no longer counts it and the stack's movement doesn't carry it
    // along during its jump.
    if (Engine::Transform* t = top->GetTransform()) t->SetParent(nullptr, true);
    _carrying.pop_back();
    HapticFeedback::Emit(0);
    return top;
}

bool Picker::TryToStorePickable(Engine::Vector3 target, bool destroyVisual) {
    if (!IsCarrying()) return false;
    IPickable* top = _carrying.back().Get();
    // A cross-cast between two unrelated interfaces; null for an object that isn't storable or is
    // gone. Tested before TakeTop, so a refused object stays on the stack.
    auto* storable = dynamic_cast<IStorable*>(top);
    if (!storable) return false;
    TakeTop();
    if (Engine::Transform* t = top->GetTransform()) {
        Engine::Ref<Engine::Transform> object(t);
        Engine::Ref<IStorable> stored(storable);
        Engine::Tweens::Jump(*t, target, 4.0f, 1, 0.5f)
            .SetEase(Engine::Ease::InOutSine)
            .OnComplete([object, stored, destroyVisual] {
                // With destroyVisual the object ends here with an effect at height 0 and OnStore
                // isn't called; without it, the landed object is kept and told through OnStore.
                if (destroyVisual) {
                    if (!object) return;
                    const GameResourcesData* central = BaseLookups::CentralData();
                    Engine::Vector3 ground = object->position();
                    ground.y = 0.0f;
                    if (central)
                        BaseLookups::SpawnEffect(central->animalThrowInFX, ground,
                                                 "the animal throw-in effect");
                    Engine::World::Current().Destroy(&object->gameObject());
                } else if (IStorable* s = stored.Get()) {
                    s->OnStore();
                }
            });
    }
    // Runs while the last object is still flying, so the next pickup can already start and may be
    // of another kind.
    if (_carrying.empty()) {
        SetHoldPose(false);
        StopCarrying();
    }
    CenterStack(*StackParent());
    // True means the object has left the stack, not that it has landed.
    return true;
}

// Unlike TryToStorePickable, this also takes objects that aren't storable, reports nothing back
// and places the effect where the object lands instead of at height 0.
void Picker::ConsumeSingle(Engine::Vector3 target, bool destroyOnComplete) {
    IPickable* top = TakeTop();
    if (!top) return;
    if (Engine::Transform* t = top->GetTransform()) {
        Engine::Ref<Engine::Transform> object(t);
        Engine::Ref<IPickable> consumed(top);
        Engine::Tweens::Jump(*t, target, 4.0f, 1, 0.5f)
            .SetEase(Engine::Ease::InOutSine)
            .OnComplete([object, consumed, destroyOnComplete] {
                if (IPickable* p = consumed.Get()) p->OnConsume();
                if (!object) return;
                const GameResourcesData* central = BaseLookups::CentralData();
                if (central)
                    BaseLookups::SpawnEffect(central->animalThrowInFX, object->position(),
                                             "the animal throw-in effect");
                PlayRegistrySound(&Sounds::resourceAddedToCauldronNew, object->position());
                if (destroyOnComplete) Engine::World::Current().Destroy(&object->gameObject());
            });
    }
    if (_carrying.empty()) {
        SetHoldPose(false);
        StopCarrying();
    }
    CenterStack(*StackParent());
}
