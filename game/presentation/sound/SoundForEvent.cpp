/*
 * Exposes an effect to authored scene events by binding two methods under the names "Play" and
 * "Play3D". Both do nothing while no effect is set.
 */
#include "game/presentation/sound/SoundForEvent.h"

#include "engine/scene/Transform.h"

void SoundForEvent::RegisterFields(Engine::TypeBinding<SoundForEvent>& b) {
    b.Field("soundToPlay", &SoundForEvent::soundToPlay)
        .Method("Play", &SoundForEvent::Play)
        .Method("Play3D", &SoundForEvent::Play3D);
}

void SoundForEvent::Play() {
    if (soundToPlay) soundToPlay->Play(1.0f);
}

void SoundForEvent::Play3D() {
    if (soundToPlay) soundToPlay->Play3D(transform().position(), 1.0f);
}
