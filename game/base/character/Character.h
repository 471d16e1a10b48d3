/*
 * Declares the hub between a character's parts. Setup must run once the child components exist; it
 * gives each of them this character and merges their layers into one mask. After that the physics
 * step drives the components, which reach the body and tools through the accessors here.
 * Subclasses can replace single stages of the setup.
 */
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/base/character/CharacterBody.h"
#include "game/base/character/CharacterComponent.h"
#include "game/base/character/CharacterTools.h"

// The root of a walking figure: owns its body, its tools and its components, and each physics step
// lets the components act on what lies around it.
class Character : public Engine::Component {
public:
    // Measured from the character's own position.
    static constexpr float CHECK_RADIUS = 3.0f;
    // Upper limit of colliders seen in one step; in a crowd the rest are left out, so raise it if
    // components miss objects.
    static constexpr int InteractionBufferSize = 10;
    // Seconds without an action before the default tool returns to the hand.
    static constexpr float DefaultToolDelay = 1.35f;

    static const int hit;
    static const int cast;
    static const int shoot;
    static const int move;
    static const int cancel;
    static const int cast_finished;
    static const int take_damage;
    static const int death;
    static const int revive;
    static const int stun_state;
    static const int work;

    // True as soon as Setup has begun, whether or not a body or tools were found.
    bool CanAutoplayActions() const { return _initialized; }
    CharacterBody* Body() const { return _body.Get(); }
    CharacterTools* Tools() const { return _tools.Get(); }

    virtual void Setup();
    virtual void SetupComponents();
    virtual void SetupTools();
    virtual void AnimateGathering(ToolType toolType);

    void PlayRespawn();
    void ToggleVisual(bool value);

    // Returns the first match in running order, so of two components of the same type the one with
    // the lower order index is found. Null before setup.
    template <class T> T* GetCharacterComponent() const {
        for (const auto& component : _characterComponents)
            if (auto* found = dynamic_cast<T*>(component.Get())) return found;
        return nullptr;
    }
    const std::vector<Engine::Ref<CharacterComponent>>& CharacterComponents() const {
        return _characterComponents;
    }
    int LayerMask() const { return _layerMask; }

    void FixedUpdate() override;

    static void RegisterFields(Engine::TypeBinding<Character>& b);

protected:
    void SetupCharacterComponents();

private:
    // Reused by each query to avoid allocating in the physics step; components must not keep the
    // span they are given.
    std::array<Engine::Collider*, InteractionBufferSize> _interactionObjectsNonAlloc{};
    std::vector<Engine::Ref<CharacterComponent>> _characterComponents;
    Engine::Ref<CharacterBody> _body;
    Engine::Ref<CharacterTools> _tools;
    // Union of the components' layers; zero skips the overlap query.
    int _layerMask = 0;
    float _lastActionTimer = 0.0f;
    bool _initialized = false;
};
