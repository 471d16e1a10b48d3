/*
 * Shows an icon over a unit's head each time the unit reports a different status. Init subscribes
 * to the owner's event, DisplayStatus runs one pop, hold and fade sequence on the sprite, and
 * OnDestroy ends the subscription.
 */
#include "game/combat/UnitStatusDisplay.h"

#include "engine/time/Ease.h"
#include "engine/time/Sequence.h"
#include "engine/time/Tweens.h"
#include "game/combat/Unit.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"

void UnitStatusDisplay::RegisterFields(Engine::TypeBinding<UnitStatusDisplay>& b) {
    b.Field("renderer", &UnitStatusDisplay::renderer);
}

void UnitStatusDisplay::Init(Unit* unit) {
    if (_initialized || !unit) return;
    _initialized = true;
    _owner = unit;
    _handler = unit->onStatusChanged.Add([this](Status status) { DisplayStatus(status); });
    transform().SetPosition(unit->GetPosition(CharacterBody::Bone::Head));
    if (renderer) renderer->SetEnabled(false);
}

void UnitStatusDisplay::OnDestroy() {
    if (!_initialized) return;
    // The handler captures `this`, so it must not outlive the display. The owner may already be
    // gone, hence the check through the reference.
    if (Unit* owner = _owner.Get()) owner->onStatusChanged.Remove(_handler);
}

void UnitStatusDisplay::DisplayStatus(Status status) {
    if (!CanDisplayStatus(status)) return;
    // The status is recorded even when there is no sprite to show it, so CurrentStatus stays right
    // and a repeat is ignored.
    _currentStatus = status;
    Engine::SpriteRenderer* sprite = renderer.Get();
    if (!sprite) return;
    // An earlier sequence still running would go on fading the sprite and then hide the new icon.
    // SetTarget at the end ties the new sequence to the sprite for the next call here.
    Engine::Tweens::Kill(sprite);
    if (The::Resources && The::Resources->database && The::Resources->database->units)
        sprite->sprite = The::Resources->database->units->GetStatusIcon(status);
    // The last fade left the alpha at zero, so the colour is reset before the icon shows again.
    sprite->color = Engine::Color::white();
    sprite->SetEnabled(true);
    Engine::Transform& t = sprite->transform();
    t.SetLocalScale(Engine::Vector3::zero());
    Engine::Ref<Engine::SpriteRenderer> ref(sprite);
    // The whole run lasts 0.25 + 1 + 0.25 = 1.5 seconds. The callbacks hold a Ref, not the raw
    // pointer, because the sprite may be destroyed meanwhile.
    Engine::Tweens::NewSequence()
        .Append(Engine::Tweens::Scale(t, 1.0f, ScaleInSeconds).SetEase(Engine::Ease::OutBack))
        .AppendInterval(HoldSeconds)
        .Append(Engine::Tweens::ToAlpha([ref] { return ref ? ref->color : Engine::Color::white(); },
                                        [ref](Engine::Color c) {
                                            if (ref) ref->color = c;
                                        },
                                        0.0f, FadeSeconds))
        .AppendCallback([ref] {
            if (ref) ref->SetEnabled(false);
        })
        .SetTarget(sprite);
}
