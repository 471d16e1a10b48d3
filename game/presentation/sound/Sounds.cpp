/*
 * Plays shared sounds and drives the mixer by tweening its named parameters. Each mixer effect is
 * a pair of opposite methods aimed at the same parameters. The interface muffle, spy mode and the
 * corruption zone give their tweens or delayed calls ids, so that one direction can cancel the
 * other before starting its own. The corruption-zone methods also switch the music, after a delay.
 * Tweens run on after the method returns, so they hold the mixer weakly and stop having an effect
 * once it is gone.
 */
#include "game/presentation/sound/Sounds.h"

#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/time/Tweens.h"
#include "game/foundation/core/The.h"
#include "game/foundation/save/SaveController.h"
#include "game/presentation/music/MusicSwitcher.h"

namespace {

// These strings must match the parameter names exposed by the mixer asset.
const std::string kUiMuffle = "uiMuffle";
const std::string kSpyMuffle = "SpyMuffle";
const std::string kSoundsVolume = "SoundsVolume";
const std::string kMusicVol = "MusicVol";
const std::string kEchoWet = "CorruptionEchoWet";
const std::string kReverbWet = "CorruptionReverbWet";

// A tween of an exposed mixer parameter; it reads its start value when it begins.
Engine::Tween MixerTween(const Engine::AudioMixerRef& mixer, const std::string& name, float end, float duration) {
    // The weak pointer lets a running tween outlast the mixer without keeping it alive; the setter
    // then does nothing and the getter yields 0.
    std::weak_ptr<Engine::AudioMixer> weak = mixer;
    return Engine::Tweens::To(
        [weak, name] {
            float value = 0.0f;
            if (auto m = weak.lock()) m->GetFloat(name, value);
            return value;
        },
        [weak, name](float value) {
            if (auto m = weak.lock()) m->SetFloat(name, value);
        },
        end, duration);
}

void PlayFlat(const Engine::AssetRef<SoundEffect>& effect) {
    if (effect) effect->Play(1.0f);
}

// Picks one line at random. An empty list is silent, and so is a pick that lands on an unset
// entry, as no second draw is made.
void PlayOneOf(const std::vector<Engine::AssetRef<SoundEffect>>& lines) {
    if (lines.empty()) return;
    // The index is used unclamped, so this depends on Range leaving out its upper bound: three
    // lines give 0, 1 or 2.
    const auto& line = lines[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(lines.size())))];
    if (line) line->Play(1.0f);
}

}  // namespace

// Pairs each name with a pointer to member, so the loader can fill the fields in a loop. A new
// effect needs both a member in the struct and an entry here, or it is never read from the record.
// The table is built on the first call and the reference stays valid afterwards.
const std::vector<std::pair<const char*, Engine::AssetRef<SoundEffect> Sounds::*>>& Sounds::EffectFields() {
    static const std::vector<std::pair<const char*, Engine::AssetRef<SoundEffect> Sounds::*>> fields = {
        {"hitAddon", &Sounds::hitAddon},
        {"lootStartFly", &Sounds::lootStartFly},
        {"enterExit", &Sounds::enterExit},
        {"startHitAxe", &Sounds::startHitAxe},
        {"startHitPickaxe", &Sounds::startHitPickaxe},
        {"startHitSickle", &Sounds::startHitSickle},
        {"build", &Sounds::build},
        {"convertSuccess", &Sounds::convertSuccess},
        {"toolStandDeactivate", &Sounds::toolStandDeactivate},
        {"resourcePackPopup", &Sounds::resourcePackPopup},
        {"resourcePackPopupHide", &Sounds::resourcePackPopupHide},
        {"spawnResourceToConsume", &Sounds::spawnResourceToConsume},
        {"resourceIsConsumed", &Sounds::resourceIsConsumed},
        {"cauldronConsume", &Sounds::cauldronConsume},
        {"click", &Sounds::click},
        {"clickDown", &Sounds::clickDown},
        {"toggle", &Sounds::toggle},
        {"followerFed", &Sounds::followerFed},
        {"followerNope", &Sounds::followerNope},
        {"progressBar", &Sounds::progressBar},
        {"pickUp", &Sounds::pickUp},
        {"release", &Sounds::release},
        {"defaultProjectileSpawn", &Sounds::defaultProjectileSpawn},
        {"defaultProjectileImpact", &Sounds::defaultProjectileImpact},
        {"defaultProjectileHitTarget", &Sounds::defaultProjectileHitTarget},
        {"summonUnit", &Sounds::summonUnit},
        {"attackMode", &Sounds::attackMode},
        {"attackModeUI", &Sounds::attackModeUI},
        {"defendMode", &Sounds::defendMode},
        {"defendModeUI", &Sounds::defendModeUI},
        {"unitDead", &Sounds::unitDead},
        {"unitTakeDamage", &Sounds::unitTakeDamage},
        {"buyUnit", &Sounds::buyUnit},
        {"cardShineNewUnit", &Sounds::cardShineNewUnit},
        {"playerSpawn", &Sounds::playerSpawn},
        {"gameWinUI", &Sounds::gameWinUI},
        {"gameLoseUI", &Sounds::gameLoseUI},
        {"warning", &Sounds::warning},
        {"objectiveRibbon", &Sounds::objectiveRibbon},
        {"warningEnemyIsNear", &Sounds::warningEnemyIsNear},
        {"cauldronExplosion", &Sounds::cauldronExplosion},
        {"perkSelectionOpen", &Sounds::perkSelectionOpen},
        {"perkSelectionSelect", &Sounds::perkSelectionSelect},
        {"perkAppear", &Sounds::perkAppear},
        {"cameraSwitch", &Sounds::cameraSwitch},
        {"tileCardUnlock", &Sounds::tileCardUnlock},
        {"tileJumpPlayerPawn", &Sounds::tileJumpPlayerPawn},
        {"tileLandPlayerPawn", &Sounds::tileLandPlayerPawn},
        {"buildNew", &Sounds::buildNew},
        {"upgradeNew", &Sounds::upgradeNew},
        {"krakenStatueRitualLoopNew", &Sounds::krakenStatueRitualLoopNew},
        {"rainCloudNew", &Sounds::rainCloudNew},
        {"resourceAddedToCauldronNew", &Sounds::resourceAddedToCauldronNew},
        {"collectKrakenGoldNew", &Sounds::collectKrakenGoldNew},
        {"levelUpNew", &Sounds::levelUpNew},
        {"completeObjectiveNew", &Sounds::completeObjectiveNew},
        {"adPopUpNew", &Sounds::adPopUpNew}
    };
    return fields;
}

void Sounds::PlayVictoryVoice() const {
    if (enableVoiceOnWinLose) PlayOneOf(victoryVoice);
}

void Sounds::PlayDefeatVoice() const {
    if (enableVoiceOnWinLose) PlayOneOf(defeatVoice);
}

// Kills both directions first: a release still running would pull the same parameter the other
// way, and a repeated call would stack a second muffle tween.
void Sounds::MuffleForUi() const {
    if (!mixer) return;
    Engine::Tweens::KillId(UnmuffleId);
    Engine::Tweens::KillId(MuffleId);
    // Unscaled time keeps the muffle moving while game time is slowed or stopped.
    MixerTween(mixer, kUiMuffle, 400.0f, 1.0f).SetUnscaled().SetId(MuffleId);
}

// Mirrors MuffleForUi and brings the parameter to 22000 from wherever an interrupted muffle left
// it.
void Sounds::UnMuffleForUi() const {
    if (!mixer) return;
    Engine::Tweens::KillId(UnmuffleId);
    Engine::Tweens::KillId(MuffleId);
    MixerTween(mixer, kUiMuffle, 22000.0f, 1.0f).SetUnscaled().SetId(UnmuffleId);
}

// The camera sound plays in both directions, even when there is no mixer.
void Sounds::SpyModeSwitch(bool onEnemyView) const {
    if (onEnemyView) SpyModeOn();
    else SpyModeOff();
    PlayFlat(cameraSwitch);
}

void Sounds::SpyModeOn() const {
    if (!mixer) return;
    // Stops a return to normal that is still under way, so the two directions do not write the
    // same parameters in turn.
    Engine::Tweens::KillId(std::string("SpyOff"));
    // Both tweens carry one id, so a single kill in SpyModeOff stops the volume and the muffle
    // together.
    MixerTween(mixer, kSoundsVolume, -80.0f, 0.5f).SetUnscaled().SetId(std::string("SpyOn"));
    MixerTween(mixer, kSpyMuffle, 1250.0f, 0.25f).SetUnscaled().SetId(std::string("SpyOn"));
}

void Sounds::SpyModeOff() const {
    if (!mixer) return;
    Engine::Tweens::KillId(std::string("SpyOn"));
    // Leaving takes 0.1 seconds for both parameters, faster than entering, where the volume takes
    // 0.5 and the muffle 0.25.
    MixerTween(mixer, kSoundsVolume, 0.0f, 0.1f).SetUnscaled().SetId(std::string("SpyOff"));
    // Only the spy id: the interface muffle's kills must not catch the spy low-pass half open.
    MixerTween(mixer, kSpyMuffle, 22000.0f, 0.1f).SetUnscaled().SetId(std::string("SpyOff"));
}

// Each release kills its opposite, so this also works while a muffle or spy transition is half
// done.
void Sounds::ResetMixerEffects() const {
    UnMuffleForUi();
    SpyModeOff();
}

void Sounds::MusicOn() const {
    if (mixer) MixerTween(mixer, kMusicVol, 0.0f, 1.0f);
}

void Sounds::MusicOff() const {
    if (mixer) MixerTween(mixer, kMusicVol, -80.0f, 1.0f);
}

// The fade lasts a full minute and has an id, so that ClosePause can cut it short at whatever
// level it has reached.
void Sounds::OpenPause() const {
    if (mixer) MixerTween(mixer, kMusicVol, -80.0f, 60.0f).SetUnscaled().SetId(std::string("PauseScreenOpen"));
}

void Sounds::ClosePause() const {
    if (!mixer) return;
    // The slow fade must end first, or it would go on pulling the music down against the return
    // below.
    Engine::Tweens::KillId(std::string("PauseScreenOpen"));
    // The player's setting decides: with music switched off, closing the pause screen does not
    // raise the volume.
    if (SaveController::Settings().musicOn) MixerTween(mixer, kMusicVol, 0.0f, 2.0f).SetUnscaled();
}

void Sounds::AdjustMusicVolumeUp() const {
    if (mixer) MixerTween(mixer, kMusicVol, 0.0f, 10.0f);
}

void Sounds::AdjustMusicVolumeDown() const {
    if (mixer) MixerTween(mixer, kMusicVol, -10.0f, 10.0f);
}

void Sounds::OnPlayerEnterCorruptionZone() const {
    PlayFlat(enterExit);
    // Cancels an exit that is still waiting. Entering at 0.0 and leaving at 0.3 drops the entry's
    // call, and only the exit's runs, at 0.8. Once a call has fired, its mixer tweens have no id
    // and are not stopped by this.
    Engine::Tweens::KillId(std::string("ExitCorrupt"));
    // The lambda holds its own copy of the mixer reference, so it does not depend on this object
    // when it fires.
    Engine::AudioMixerRef m = mixer;
    Engine::Tweens::DelayedCall(
        0.5f,
        [m] {
            if (m) {
                MixerTween(m, kEchoWet, 0.0f, 1.0f);
                MixerTween(m, kReverbWet, -5.0f, 2.0f);
            }
            // The switcher is tested when the call fires, since it may have come or gone during
            // the delay.
            if (The::Switcher) The::Switcher->MusicGoCombat();
        },
        true)
        .SetId(std::string("EnterCorrupt"));
}

void Sounds::OnPlayerExitCorruptionZone() const {
    PlayFlat(enterExit);
    // The mirror of the kill on entry: a quick step in and out never starts the echo or the combat
    // music.
    Engine::Tweens::KillId(std::string("EnterCorrupt"));
    Engine::AudioMixerRef m = mixer;
    Engine::Tweens::DelayedCall(
        0.5f,
        [m] {
            if (m) {
                // Both wet levels return to -80, where entry had raised the echo to 0 and the
                // reverb to -5.
                MixerTween(m, kEchoWet, -80.0f, 2.0f);
                MixerTween(m, kReverbWet, -80.0f, 2.0f);
            }
            if (The::Switcher) The::Switcher->MusicGoNormal();
        },
        true)
        .SetId(std::string("ExitCorrupt"));
}
