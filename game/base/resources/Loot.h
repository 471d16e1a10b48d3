#pragma once

#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTraits.h"
#include "engine/scene/Template.h"
#include "engine/time/AnimationCurve.h"
#include "game/base/resources/Resource.h"
#include "game/presentation/sound/SoundEffect.h"

// A pooled physical pickup of one resource stack: thrown out, it falls for a moment, then flies
// along its curve to its target and, on arrival, goes back to its pool and claims its stack.
class Loot : public Engine::Component {
public:
    Engine::Event<> onBeginFly;
    Engine::Event<> onTargetReachedCallback;
    bool overrideProperties = false;
    float unpickableTime = 0.9f;
    Engine::Vector2 autoflyDelayMinMax{0.35f, 0.45f};
    float flyDuration = 0.35f;
    Engine::TemplateRef pickupEffect;
    Engine::AssetRef<SoundEffect> lootPickupSound;
    Engine::AnimationCurve flySpeedCurve;
    Resource::Type lootType = Resource::Type::Unset;

    static void RegisterFields(Engine::TypeBinding<Loot>& b);

    // A pooled copy of the type's loot template thrown from `pos`; null when none could be made, and
    // then a claimed stack goes straight into the inventory so nothing is lost.
    static Loot* Spawn(Resource::Type lootType, Engine::Vector3 pos, Engine::Transform* flyTarget, int amount,
                       bool claim, Engine::Vector3 throwForce, float defaultForceMultiplier);
    void Spawn(Engine::Vector3 pos, Engine::Transform* flyTarget, Engine::Vector3 throwForce,
               float defaultForceMultiplier);

    Engine::Vector3 Gravity() const;
    float SqrStartFlyRange() const { return _startFlyRange * _startFlyRange; }
    Resource GetLootElement() const { return {lootType, _amount}; }
    bool CanAutoFly() const { return true; }
    bool CanBePickedUp() const { return true; }
    bool CanBePickedUpAfterLifetime() const { return _lifetime >= _pickupDelay; }
    bool Flying() const { return _flying; }
    float AutoflyDelay() const { return _autoflyDelay; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void StartFlying();
    void FlightStep();
    void Arrive();

    float _startFlyRange = 5.0f;
    float _unpickableTime = 0.9f;
    Engine::Vector2 _autoflyDelayMinMax{0.35f, 0.45f};
    float _gravityMultiplier = 3.0f;
    float _flyDuration = 0.35f;
    bool _flying = false;
    float _flyTimer = 0.0f;
    float _lifetime = 0.0f;
    float _pickupDelay = 0.0f;
    bool _autofly = false;
    // Set on arrival so a copy that could not go back to its pool never claims twice.
    bool _arrived = false;
    float _autoflyDelay = 0.0f;
    Engine::Vector3 _autoflyStartPos;
    int _amount = 0;
    Engine::Ref<Engine::Transform> _flyTarget;
    Engine::Ref<Engine::Rigidbody> _rb;
    Engine::Ref<Engine::Collider> _collider;
};
