/*
 * Binds the presentation layer's component types to the strings that scene files store for them.
 * Each Register call pairs a C++ type with its class name, without any namespace, and the calls
 * are grouped as sound and music, animation, visual effects and zones. The strings are a contract
 * with saved content: a class can be renamed while its string stays, but a changed string leaves
 * scenes that use the old one without a matching entry here. The function creates no components,
 * and it has to run before scenes that use these types are loaded.
 */
#include "game/presentation/RegisterPresentationComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/presentation/animation/AnimationActions.h"
#include "game/presentation/animation/AnimatorValueSetter.h"
#include "game/presentation/animation/CharacterVFXEvent.h"
#include "game/presentation/animation/FromToAnimation.h"
#include "game/presentation/animation/FromToFade.h"
#include "game/presentation/animation/OnEnableEvent.h"
#include "game/presentation/animation/PlayAnimationClip.h"
#include "game/presentation/animation/PlayRandomPickupAnim.h"
#include "game/presentation/animation/RegisterAnimatorBehaviours.h"
#include "game/presentation/effects/Billboard.h"
#include "game/presentation/effects/BlobShadowCaster.h"
#include "game/presentation/effects/ConstantRotation.h"
#include "game/presentation/effects/ConstantRotationMultiTarget.h"
#include "game/presentation/effects/DisableOnAwake.h"
#include "game/presentation/effects/FixedRotation.h"
#include "game/presentation/effects/IgnoreStaticBatching.h"
#include "game/presentation/effects/MaxScaleLimit.h"
#include "game/presentation/effects/PathParticle.h"
#include "game/presentation/effects/PlayFootstepVFX.h"
#include "game/presentation/effects/TargetCircle.h"
#include "game/presentation/effects/TeamEffect.h"
#include "game/presentation/effects/ToggleCanvasGroupOutsideCamera.h"
#include "game/presentation/effects/TurnToCamera.h"
#include "game/presentation/effects/TurnToCenterOnEnable.h"
#include "game/presentation/music/DynamicMusicSystem.h"
#include "game/presentation/zones/CorruptionDebug.h"
#include "game/presentation/zones/FactionMaterialSwitcher.h"
#include "game/presentation/zones/FactionObjectSwitcher.h"
#include "game/presentation/zones/MultiCorruptionDebug.h"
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
    // Registered under the bare name, as the namespace is not part of what scene files store. A
    // second class called AudioManager in another namespace would need a different string.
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

    // The move, rotate and scale variants share one header and the base class FromToAnimation,
    // which has no entry of its own here. A further variant derived from it needs its own line
    // before scene files can use it.
    registry.Register<FromToMove>("FromToMove");
    registry.Register<FromToRotate>("FromToRotate");
    registry.Register<FromToScale>("FromToScale");
    registry.Register<FromToFade>("FromToFade");
    registry.Register<AnimatorValueSetter>("AnimatorValueSetter");
    registry.Register<PlayAnimationClip>("PlayAnimationClip");
    registry.Register<PlayRandomAnimFromList>("PlayRandomAnimFromList");
    registry.Register<PlayRandomPickupAnim>("PlayRandomPickupAnim");
    registry.Register<AnimationActions>("AnimationActions");
    registry.Register<OnEnableEvent>("OnEnableEvent");
    registry.Register<CharacterVFXEvent>("CharacterVFXEvent");
    // Animator behaviours derive from StateMachineBehaviour and not from Component, so they do not
    // go into the registry passed in, and the call takes no argument. Calling it here means that
    // one call to this function sets up both kinds.
    RegisterAnimatorBehaviours();

    registry.Register<BlobShadowCaster>("BlobShadowCaster");
    registry.Register<Billboard>("Billboard");
    registry.Register<TurnToCamera>("TurnToCamera");
    registry.Register<TurnToCenterOnEnable>("TurnToCenterOnEnable");
    registry.Register<FixedRotation>("FixedRotation");
    registry.Register<ConstantRotation>("ConstantRotation");
    registry.Register<ConstantRotationMultiTarget>("ConstantRotationMultiTarget");
    registry.Register<MaxScaleLimit>("MaxScaleLimit");
    registry.Register<TeamEffect>("TeamEffect");
    registry.Register<TargetCircle>("TargetCircle");
    registry.Register<PlayFootstepVFX>("PlayFootstepVFX");
    registry.Register<ToggleCanvasGroupOutsideCamera>("ToggleCanvasGroupOutsideCamera");
    registry.Register<IgnoreStaticBatching>("IgnoreStaticBatching");
    registry.Register<DisableOnAwake>("DisableOnAwake");
    registry.Register<PathParticle>("PathParticle");

    // The two debug types are registered like the rest, with no build switch around them, so a
    // scene file that names them finds its entry in every build.
    registry.Register<CorruptionDebug>("CorruptionDebug");
    registry.Register<MultiCorruptionDebug>("MultiCorruptionDebug");
    registry.Register<FactionMaterialSwitcher>("FactionMaterialSwitcher");
    registry.Register<FactionObjectSwitcher>("FactionObjectSwitcher");
}
