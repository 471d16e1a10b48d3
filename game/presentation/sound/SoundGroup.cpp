/*
 * Starts every set effect in list order within the same call, passing the group volume as the
 * multiplier and skipping unset entries.
 */
#include "game/presentation/sound/SoundGroup.h"

void SoundGroup::Play() const {
    for (const auto& effect : soundEffects)
        if (effect) effect->Play(volume);
}

void SoundGroup::Play3D(Engine::Vector3 position) const {
    for (const auto& effect : soundEffects)
        if (effect) effect->Play3D(position, volume);
}
