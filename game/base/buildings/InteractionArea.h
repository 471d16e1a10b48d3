/*
 * Declares a zone that turns trigger contacts of the player's character into events and visual
 * feedback. Other code subscribes to the events and sets the lock and glow, while subclasses can
 * change who counts as a visitor or what a visit does. Activity, lock and glow are separate
 * states, each with its own toggle.
 */
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/presentation/sound/SoundEffect.h"

// A trigger zone that reacts to the scene player's character, with locked/unlocked and
// inside/outside looks.
class InteractionArea : public Engine::Component {
public:
    // The three events fire for locked areas as well.
    Engine::Event<> OnAreaEnter;
    Engine::Event<> OnAreaStay;
    Engine::Event<> OnAreaExit;

    Engine::Ref<Engine::GameObject> locked;
    Engine::Ref<Engine::GameObject> unlocked;
    Engine::Ref<Engine::GameObject> passiveFrame;
    Engine::Ref<Engine::GameObject> activeFrame;
    Engine::Ref<Engine::GameObject> unlockAnimation;
    Engine::AssetRef<SoundEffect> enterSound;
    Engine::AssetRef<SoundEffect> exitSound;
    Engine::AssetRef<SoundEffect> unlockSound;
    // Scaled to appear and vanish; its first child, if there is one, carries the pulse.
    Engine::Ref<Engine::Transform> glow;

    static void RegisterFields(Engine::TypeBinding<InteractionArea>& b);

    void Start() override;
    void OnEnable() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    virtual void ToggleLocked(bool value);
    // An override that does not call the base version loses the event as well as the feedback.
    virtual void ActivateEnter(Engine::Collider& other);
    virtual void ActivateStay(Engine::Collider& other);
    virtual void ActivateExit(Engine::Collider& other);
    virtual bool CanActivate(Engine::Collider& other) const;

    void ToggleActive(bool value);
    void PlayUnlockAnimation();
    void ToggleGlow(bool value);
    bool IsLocked() const { return _locked; }

private:
    bool _locked = false;
    // Last requested glow state, kept so that repeated requests are ignored.
    bool _glowEnabled = false;
};
