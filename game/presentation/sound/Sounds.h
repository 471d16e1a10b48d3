/*
 * Keeps the shared sounds as plain data, filled by the record loader, next to methods that act on
 * the mixer. Those methods are const because they change the mixer and not the registry. They
 * return at once while their tweens run on. A null mixer turns off the mixer effects only: sounds,
 * voices and the music switch still work.
 */
#pragma once

#include <utility>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/scene/FieldTraits.h"
#include "game/presentation/sound/SoundEffect.h"

// The registry of the sounds the whole game shares, the audio mixer and the victory and defeat
// voice lines, with the mixer effects: the interface muffle, spy mode, the music volume and the
// corruption-zone echo. Reached through The::Sounds.
struct Sounds {
    // May be null; the mixer methods test it before use.
    Engine::AudioMixerRef mixer;
    // Each effect from here to adPopUpNew has an entry in EffectFields under the same name, and
    // may be unset.
    Engine::AssetRef<SoundEffect> hitAddon;
    Engine::AssetRef<SoundEffect> lootStartFly;
    Engine::AssetRef<SoundEffect> enterExit;
    Engine::AssetRef<SoundEffect> startHitAxe;
    Engine::AssetRef<SoundEffect> startHitPickaxe;
    Engine::AssetRef<SoundEffect> startHitSickle;
    Engine::AssetRef<SoundEffect> build;
    Engine::AssetRef<SoundEffect> convertSuccess;
    Engine::AssetRef<SoundEffect> toolStandDeactivate;
    Engine::AssetRef<SoundEffect> resourcePackPopup;
    Engine::AssetRef<SoundEffect> resourcePackPopupHide;
    Engine::AssetRef<SoundEffect> spawnResourceToConsume;
    Engine::AssetRef<SoundEffect> resourceIsConsumed;
    Engine::AssetRef<SoundEffect> cauldronConsume;
    Engine::AssetRef<SoundEffect> click;
    Engine::AssetRef<SoundEffect> clickDown;
    Engine::AssetRef<SoundEffect> toggle;
    Engine::AssetRef<SoundEffect> followerFed;
    Engine::AssetRef<SoundEffect> followerNope;
    Engine::AssetRef<SoundEffect> progressBar;
    Engine::AssetRef<SoundEffect> pickUp;
    Engine::AssetRef<SoundEffect> release;
    Engine::AssetRef<SoundEffect> defaultProjectileSpawn;
    Engine::AssetRef<SoundEffect> defaultProjectileImpact;
    Engine::AssetRef<SoundEffect> defaultProjectileHitTarget;
    Engine::AssetRef<SoundEffect> summonUnit;
    Engine::AssetRef<SoundEffect> attackMode;
    Engine::AssetRef<SoundEffect> attackModeUI;
    Engine::AssetRef<SoundEffect> defendMode;
    Engine::AssetRef<SoundEffect> defendModeUI;
    Engine::AssetRef<SoundEffect> unitDead;
    Engine::AssetRef<SoundEffect> unitTakeDamage;
    Engine::AssetRef<SoundEffect> buyUnit;
    Engine::AssetRef<SoundEffect> cardShineNewUnit;
    Engine::AssetRef<SoundEffect> playerSpawn;
    Engine::AssetRef<SoundEffect> gameWinUI;
    Engine::AssetRef<SoundEffect> gameLoseUI;
    Engine::AssetRef<SoundEffect> warning;
    Engine::AssetRef<SoundEffect> objectiveRibbon;
    Engine::AssetRef<SoundEffect> warningEnemyIsNear;
    Engine::AssetRef<SoundEffect> cauldronExplosion;
    Engine::AssetRef<SoundEffect> perkSelectionOpen;
    Engine::AssetRef<SoundEffect> perkSelectionSelect;
    Engine::AssetRef<SoundEffect> perkAppear;
    Engine::AssetRef<SoundEffect> cameraSwitch;
    Engine::AssetRef<SoundEffect> tileCardUnlock;
    Engine::AssetRef<SoundEffect> tileJumpPlayerPawn;
    Engine::AssetRef<SoundEffect> tileLandPlayerPawn;
    Engine::AssetRef<SoundEffect> buildNew;
    Engine::AssetRef<SoundEffect> upgradeNew;
    Engine::AssetRef<SoundEffect> krakenStatueRitualLoopNew;
    Engine::AssetRef<SoundEffect> rainCloudNew;
    Engine::AssetRef<SoundEffect> resourceAddedToCauldronNew;
    Engine::AssetRef<SoundEffect> collectKrakenGoldNew;
    Engine::AssetRef<SoundEffect> levelUpNew;
    Engine::AssetRef<SoundEffect> completeObjectiveNew;
    Engine::AssetRef<SoundEffect> adPopUpNew;
    // Gates the victory and defeat lines together.
    bool enableVoiceOnWinLose = true;
    bool enableVoiceAttackDefend = true;
    // One entry is drawn per play, so listing a line twice doubles its chance.
    std::vector<Engine::AssetRef<SoundEffect>> victoryVoice;
    std::vector<Engine::AssetRef<SoundEffect>> defeatVoice;

    // Tween ids of the interface muffle and its release.
    static constexpr int MuffleId = 123321123;
    // Differs from MuffleId so that each direction can be addressed alone, though both methods
    // kill both ids.
    static constexpr int UnmuffleId = 321321123;

    // Every effect field with its name, in declaration order.
    static const std::vector<std::pair<const char*, Engine::AssetRef<SoundEffect> Sounds::*>>& EffectFields();

    // Silent when the voices are disabled or the list is empty.
    void PlayVictoryVoice() const;
    void PlayDefeatVoice() const;

    // Calling it again restarts the one-second tween from the current value, so calls need no
    // counting: one release undoes several muffles.
    void MuffleForUi() const;
    void UnMuffleForUi() const;
    // True enters spy mode and false leaves it; this also plays the camera sound, which SpyModeOn
    // and SpyModeOff do not.
    void SpyModeSwitch(bool onEnemyView) const;
    // Lowers the volume of the sounds and closes the spy muffle; it leaves the music parameter
    // alone.
    void SpyModeOn() const;
    void SpyModeOff() const;
    // Releases the interface muffle and spy mode only; the music volume and the corruption echo
    // stay as they are.
    void ResetMixerEffects() const;
    // Reaches full level in one second and does not consult the saved music setting, unlike
    // ClosePause.
    void MusicOn() const;
    void MusicOff() const;
    // Pair with ClosePause, which ends the slow fade by its id.
    void OpenPause() const;
    void ClosePause() const;
    // Returns the music to 0 over ten seconds, undoing AdjustMusicVolumeDown.
    void AdjustMusicVolumeUp() const;
    // Lowers the music to -10, which is quieter but not the -80 of MusicOff.
    void AdjustMusicVolumeDown() const;
    // The sound plays at once; the echo and the combat music follow half a second later unless the
    // exit is called first.
    void OnPlayerEnterCorruptionZone() const;
    // Cancels a pending entry, then fades the echo out and returns to the normal music after the
    // same delay.
    void OnPlayerExitCorruptionZone() const;
};
