/*
 * Keeps a single manager across scenes, lends audio sources to sound effects and applies the music
 * volume. An effect asks for a flat, positional or time source; GetFree takes an idle one from
 * that pool or adds one, and notes in sourceEffectMap which effect holds it. The concurrency
 * limit, the search for the oldest source and StopAllSourcesOfEffect all work from that map. Init
 * publishes the sounds and the music switcher through The, and runs again after each scene load,
 * once the pools have been emptied.
 */
#include "game/presentation/sound/AudioManager.h"

#include <cmath>

#include "engine/audio/AudioSettings.h"
#include "engine/camera/Camera.h"
#include "engine/platform/Application.h"
#include "engine/scene/World.h"
#include "game/foundation/core/The.h"
#include "game/presentation/music/MusicSwitcher.h"
#include "game/presentation/sound/SoundEffect.h"
#include "game/presentation/sound/Sounds.h"

namespace TavrelAudio {

Engine::Ref<AudioManager> AudioManager::Instance;

namespace {

const std::string kSourcesName = "AUDIO_SOURCES";

}  // namespace

void AudioManager::RegisterFields(Engine::TypeBinding<AudioManager>& b) {
    b.Field("MusicSwitcher", &AudioManager::MusicSwitcher)
        .Field("music", &AudioManager::music)
        .Field("sourcesGO", &AudioManager::sourcesGO)
        .Field("soundVolume", &AudioManager::soundVolume)
        .Field("musicVolume", &AudioManager::musicVolume)
        .Field("defaultMusicVolume", &AudioManager::defaultMusicVolume)
        .Field("musicFadeVolume", &AudioManager::musicFadeVolume)
        .Field("sfx", &AudioManager::sfx);
}

void AudioManager::Awake() {
    // A second manager removes its object and returns before Init, so it cannot replace what the
    // first one published.
    if (Instance) {
        world().Destroy(&gameObject());
        return;
    }
    Instance.Reset(this);
    world().DontDestroyOnLoad(&gameObject());
    Init();
}

void AudioManager::OnEnable() { _cam.Reset(Engine::Camera::main()); }

void AudioManager::Init() {
    The::Sounds = sfx;
    The::Switcher = MusicSwitcher;
    // An existing child of that name is reused before a new one is made, so repeated Init calls do
    // not pile up holders.
    if (!sourcesGO) {
        if (Engine::Transform* child = transform().Find(kSourcesName)) sourcesGO.Reset(&child->gameObject());
        else sourcesGO.Reset(world().CreateGameObject(kSourcesName, &transform()));
    }
    Engine::AudioConfiguration config = Engine::AudioSettings::GetConfiguration();
    // A smaller buffer shortens the delay before a sound is heard: at 48000 Hz, 256 samples last
    // about 5 ms and 512 about 11 ms. The other settings keep their current values.
    config.dspBufferSize = Engine::Application::platform() == "IPhonePlayer" ? 256 : 512;
    Engine::AudioSettings::Reset(config);
}

Engine::GameObject& AudioManager::SourcesHolder() {
    if (!sourcesGO) sourcesGO.Reset(world().CreateGameObject(kSourcesName, &transform()));
    return *sourcesGO;
}

Engine::AudioSource* AudioManager::NewSource(Pool pool) {
    // Each positional source gets its own object, because its place in the world is that of the
    // object. The other pools can share one holder.
    if (pool == Pool::Positional) {
        Engine::GameObject* holder = world().CreateGameObject("Source", &transform());
        Engine::AudioSource* source = holder->AddComponent<Engine::AudioSource>();
        source->SetSpatialBlend(1.0f);
        audioSources3D.emplace_back(source);
        return source;
    }
    Engine::AudioSource* source = SourcesHolder().AddComponent<Engine::AudioSource>();
    (pool == Pool::Flat ? audioSources : timeAudioSources).emplace_back(source);
    return source;
}

// Keeps one entry per source, so a source lent to another effect stops counting for the previous
// one. Effects are told apart by address, not by content.
void AudioManager::Map(Engine::AudioSource* source, const SoundEffect& effect) {
    for (auto& [mapped, mappedEffect] : sourceEffectMap) {
        if (mapped.Get() == source) {
            mappedEffect = &effect;
            return;
        }
    }
    sourceEffectMap.emplace_back(source, &effect);
}

Engine::AudioSource* AudioManager::GetFree(const SoundEffect& effect, Pool pool) {
    // At the limit the effect takes back one of its own sources, possibly one still playing. The
    // result is not null, since reaching the limit means at least one is playing, and it is
    // already mapped to this effect.
    if (effect.concurrentLimit == SoundEffect::ConcurrentLimit::RestartOldest && !IsBelowConcurrentLimit(effect))
        return GetOldestSource(effect);
    auto& list = pool == Pool::Flat ? audioSources : (pool == Pool::Positional ? audioSources3D : timeAudioSources);
    Engine::AudioSource* found = nullptr;
    for (auto& source : list) {
        if (source && !source->isPlaying()) {
            found = source.Get();
            break;
        }
    }
    if (!found) found = NewSource(pool);
    // Set on each loan, so a reused source does not keep the level left by its last use.
    found->SetVolume(soundVolume);
    Map(found, effect);
    return found;
}

Engine::AudioSource* AudioManager::GetFreeAudioSource(const SoundEffect& effect) { return GetFree(effect, Pool::Flat); }

Engine::AudioSource* AudioManager::GetFreeAudioSource3D(const SoundEffect& effect) {
    return GetFree(effect, Pool::Positional);
}

Engine::AudioSource* AudioManager::GetFreeTimeAudioSource(const SoundEffect& effect) {
    return GetFree(effect, Pool::Time);
}

bool AudioManager::IsBelowConcurrentLimit(const SoundEffect& effect) const {
    // Zero means unlimited. With a limit of 2, the second playing source found already gives
    // false.
    if (effect.maxConcurrentSounds == 0) return true;
    int32_t playing = 0;
    for (const auto& [source, mappedEffect] : sourceEffectMap) {
        if (mappedEffect != &effect || !source || !source->isPlaying()) continue;
        if (++playing >= effect.maxConcurrentSounds) return false;
    }
    return true;
}

Engine::AudioSource* AudioManager::GetOldestSource(const SoundEffect& effect) const {
    Engine::AudioSource* oldest = nullptr;
    for (const auto& [source, mappedEffect] : sourceEffectMap) {
        if (mappedEffect != &effect || !source) continue;
        // An idle source is preferred, as taking it cuts nothing off.
        if (!source->isPlaying()) return source.Get();
        // Age is judged by playback position: of two sources at samples 30000 and 12000, the first
        // is taken.
        if (!oldest || source->timeSamples() > oldest->timeSamples()) oldest = source.Get();
    }
    return oldest;
}

void AudioManager::StopAllSourcesOfEffect(const SoundEffect& effect) {
    for (auto& [source, mappedEffect] : sourceEffectMap)
        if (mappedEffect == &effect && source && source->isPlaying()) source->Stop();
}

void AudioManager::RefreshMusicState() {
    if (music) music->SetVolume(musicVolume);
    const Sounds* sounds = The::Sounds ? The::Sounds.get() : sfx.get();
    if (!sounds) return;
    // Only the exact end values send a music event; at 0.5 the volume is applied and neither event
    // fires.
    if (musicVolume == 0.0f) sounds->MusicOff();
    else if (musicVolume == 1.0f) sounds->MusicOn();
}

bool AudioManager::IsMusicMuted() const { return std::fabs(musicVolume) < 1e-6f; }

// Empties the lists without stopping or destroying a source. The map goes together with the pools,
// so no old entry counts towards a limit.
void AudioManager::ClearReferences() {
    audioSources.clear();
    timeAudioSources.clear();
    audioSources3D.clear();
    sourceEffectMap.clear();
}

void AudioManager::OnSceneLoaded(const std::string& scene) {
    (void)scene;
    ClearReferences();
    Init();
}

void AudioManager::ResetForTests() { Instance = nullptr; }

}  // namespace TavrelAudio
