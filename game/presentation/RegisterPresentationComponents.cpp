#include "game/presentation/RegisterPresentationComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/presentation/music/DynamicMusicSystem.h"
#include "game/presentation/music/MusicSwitcher.h"
#include "game/presentation/sound/AnimationSound.h"
#include "game/presentation/sound/AudioListenerHelper.h"
#include "game/presentation/sound/AudioManager.h"
#include "game/presentation/sound/Muffle.h"
#include "game/presentation/sound/ProjectileSound.h"
#include "game/presentation/sound/SoundForEvent.h"
#include "game/presentation/sound/SoundOnEnableDisable.h"
#include "game/presentation/sound/UnitAnimEventSounds.h"

void RegisterPresentationComponents(Engine::ComponentRegistry& registry) {
    registry.Register<TavrelAudio::AudioManager>("AudioManager");
    registry.Register<AudioListenerHelper>("AudioListenerHelper");
    registry.Register<Muffle>("Muffle");
    registry.Register<ProjectileSound>("ProjectileSound");
    registry.Register<SoundOnEnableDisable>("SoundOnEnableDisable");
    registry.Register<AnimationSound>("AnimationSound");
    registry.Register<SoundForEvent>("SoundForEvent");
    registry.Register<UnitAnimEventSounds>("UnitAnimEventSounds");
    registry.Register<MusicSwitcher>("MusicSwitcher");
    registry.Register<WendleAudio::MusicSystem::DynamicMusicSystem>("DynamicMusicSystem");
}
