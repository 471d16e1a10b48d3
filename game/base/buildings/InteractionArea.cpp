/*
 * Drives a trigger zone from the physics callbacks: each one is filtered by CanActivate and passed
 * to the matching Activate method. Those raise the area's event first and then, for entering and
 * leaving an unlocked area, play a sound and swap the frames. The locked look, the unlock
 * animation and the glow do not depend on the triggers and are switched by outside callers. The
 * scene objects are optional, so an area may be authored with just some of them.
 */
#include "game/base/buildings/InteractionArea.h"

#include "engine/core/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/time/Tweens.h"
#include "game/base/character/Character.h"
#include "game/base/character/Player.h"
#include "game/foundation/core/The.h"
#include "game/presentation/HapticFeedback.h"

namespace {

// Tolerates a missing object, which lets the callers below toggle optional parts without testing
// them.
void Show(const Engine::Ref<Engine::GameObject>& object, bool value) {
    if (object) object->SetActive(value);
}

} // namespace

// The lock and glow flags are not bound, so an area begins unlocked with its glow off until code
// says otherwise.
void InteractionArea::RegisterFields(Engine::TypeBinding<InteractionArea>& b) {
    b.Field("locked", &InteractionArea::locked)
        .Field("unlocked", &InteractionArea::unlocked)
        .Field("passiveFrame", &InteractionArea::passiveFrame)
        .Field("activeFrame", &InteractionArea::activeFrame)
        .Field("unlockAnimation", &InteractionArea::unlockAnimation)
        .Field("enterSound", &InteractionArea::enterSound)
        .Field("exitSound", &InteractionArea::exitSound)
        .Field("unlockSound", &InteractionArea::unlockSound)
        .Field("glow", &InteractionArea::glow);
}

// Frames and labels are authored flat on the ground whatever the building's turn.
void InteractionArea::Start() {
    transform().SetRotation(Engine::Quaternion::identity());
}

void InteractionArea::OnEnable() {
    // Resets the frames on each enable, so an area switched off with the player inside does not
    // come back showing the active frame.
    ToggleActive(false);
}

void InteractionArea::OnTriggerEnter(Engine::Collider& other) {
    if (CanActivate(other)) ActivateEnter(other);
}

void InteractionArea::OnTriggerStay(Engine::Collider& other) {
    if (CanActivate(other)) ActivateStay(other);
}

void InteractionArea::OnTriggerExit(Engine::Collider& other) {
    if (CanActivate(other)) ActivateExit(other);
}

// Looks for the Character on the collider's own object and compares it by address with the
// player's. The early return also keeps a player without a character from matching a collider
// without one.
bool InteractionArea::CanActivate(Engine::Collider& other) const {
    auto* character = other.GetComponent<Character>();
    if (!character || !The::Player) return false;
    return static_cast<Character*>(The::Player->GetCharacter()) == character;
}

// The event is raised before the lock is tested, so listeners hear of an entry into a locked area
// too. A listener that calls ToggleLocked here decides whether the feedback below still plays.
void InteractionArea::ActivateEnter(Engine::Collider& /*other*/) {
    OnAreaEnter();
    if (_locked) return;
    if (enterSound) enterSound->Play3D(transform().position());
    HapticFeedback::Emit(0);
    ToggleActive(true);
}

// Raised whether or not the area is locked; a listener that cares must ask IsLocked.
void InteractionArea::ActivateStay(Engine::Collider& /*other*/) {
    OnAreaStay();
}

void InteractionArea::ActivateExit(Engine::Collider& /*other*/) {
    OnAreaExit();
    if (_locked) return;
    if (exitSound) exitSound->Play3D(transform().position());
    ToggleActive(false);
}

// The two frames are opposites: showing one hides the other.
void InteractionArea::ToggleActive(bool value) {
    Show(activeFrame, value);
    Show(passiveFrame, !value);
}

// Sets the flag that mutes the enter and exit feedback. The frames stay as they are and no unlock
// animation is started.
void InteractionArea::ToggleLocked(bool value) {
    _locked = value;
    Show(locked, value);
    Show(unlocked, !value);
}

// Plays only the effect: the lock flag and the unlocked object are left to ToggleLocked.
void InteractionArea::PlayUnlockAnimation() {
    Show(locked, false);
    if (unlockAnimation) {
        // The animation takes over the rotation of the locked object it replaces, so the picture
        // does not turn at the swap.
        if (locked) unlockAnimation->transform().SetRotation(locked->transform().rotation());
        unlockAnimation->SetActive(true);
    }
    if (unlockSound) unlockSound->Play();
}

void InteractionArea::ToggleGlow(bool value) {
    // Repeated calls with the same value must not restart the tweens, or the glow would jump back
    // to zero size.
    if (_glowEnabled == value) return;
    _glowEnabled = value;
    Engine::Transform* glowTransform = glow.Get();
    if (!glowTransform) return;
    if (value) {
        glowTransform->gameObject().SetActive(true);
        // Ends a shrink that may still be running, which would otherwise fight the growth over the
        // same scale.
        Engine::Tweens::Kill(glowTransform);
        glowTransform->SetLocalScale(Engine::Vector3::zero());
        Engine::Tweens::Scale(*glowTransform, 1.0f, 0.25f).SetEase(Engine::Ease::OutBack);
        if (glowTransform->childCount() > 0) {
            // The first child pulses by itself between 1 and 1.15, half a second each way without
            // end, while the parent's scale handles appearing and vanishing. Its scale is reset
            // first so that each pulse starts from the same size.
            Engine::Transform& pulse = *glowTransform->GetChild(0);
            Engine::Tweens::Kill(&pulse);
            pulse.SetLocalScale(Engine::Vector3::one());
            Engine::Tweens::Scale(pulse, 1.15f, 0.5f)
                .SetLoops(-1, Engine::LoopType::Yoyo)
                .SetEase(Engine::Ease::InOutSine);
        }
    } else {
        Engine::Tweens::Kill(glowTransform);
        // The callback runs after the quarter-second shrink, so it holds its own reference and
        // tests it instead of reaching through this area. Deactivating earlier would cut the
        // shrink off.
        Engine::Ref<Engine::GameObject> object(&glowTransform->gameObject());
        Engine::Tweens::Scale(*glowTransform, 0.0f, 0.25f).SetEase(Engine::Ease::InBack).OnComplete([object] {
            if (object) object->SetActive(false);
        });
    }
}
