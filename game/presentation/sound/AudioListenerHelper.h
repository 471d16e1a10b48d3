#pragma once

#include "engine/audio/AudioListener.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"

// Moves the ears from the main camera to the object carrying this helper, keeping them unrotated so
// panning does not turn with the carrier.
class AudioListenerHelper : public Engine::Component {
public:
    Engine::Ref<Engine::AudioListener> listener;
    bool listenerOnPlayer = false;

    static void RegisterFields(Engine::TypeBinding<AudioListenerHelper>& b);

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
};
