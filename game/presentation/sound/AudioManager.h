#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTraits.h"
#include "engine/scene/Object.h"

class MusicSwitcher;
struct SoundEffect;
struct Sounds;

namespace Engine {
class Camera;
}

namespace TavrelAudio {

// The one persistent audio component: registers the sound registry and the music switcher, owns
// the growing pools of flat and positional sources (each remembering the effect it last played, for
// the effects' concurrency rules) and holds the sound and music volumes (1 on, 0 off).
class AudioManager : public Engine::Component {
public:
    static Engine::Ref<AudioManager> Instance;

    Engine::Ref<::MusicSwitcher> MusicSwitcher;
    Engine::Ref<Engine::AudioSource> music;
    Engine::Ref<Engine::GameObject> sourcesGO;
    std::vector<Engine::Ref<Engine::AudioSource>> audioSources;
    std::vector<Engine::Ref<Engine::AudioSource>> timeAudioSources;
    std::vector<Engine::Ref<Engine::AudioSource>> audioSources3D;
    // In first-mapping order; a reused source keeps its place and takes the new effect.
    std::vector<std::pair<Engine::Ref<Engine::AudioSource>, const SoundEffect*>> sourceEffectMap;
    float soundVolume = 1.0f;
    float musicVolume = 1.0f;
    float defaultMusicVolume = 1.0f;
    float musicFadeVolume = 1.0f;
    Engine::AssetRef<Sounds> sfx;

    static void RegisterFields(Engine::TypeBinding<AudioManager>& b);

    void Awake() override;
    void OnEnable() override;

    void Init();
    Engine::AudioSource* GetFreeAudioSource(const SoundEffect& effect);
    Engine::AudioSource* GetFreeAudioSource3D(const SoundEffect& effect);
    Engine::AudioSource* GetFreeTimeAudioSource(const SoundEffect& effect);
    bool IsBelowConcurrentLimit(const SoundEffect& effect) const;
    // Null when no source was given this effect.
    Engine::AudioSource* GetOldestSource(const SoundEffect& effect) const;
    void StopAllSourcesOfEffect(const SoundEffect& effect);
    void RefreshMusicState();

    float FinalMusicVolume() const { return musicVolume * musicFadeVolume; }
    bool IsMusicMuted() const;
    float GetSoundVolume() const { return soundVolume; }

    void ClearReferences();
    void OnSceneLoaded(const std::string& scene);

    static void ResetForTests();

private:
    enum class Pool { Flat, Positional, Time };
    Engine::AudioSource* GetFree(const SoundEffect& effect, Pool pool);
    Engine::AudioSource* NewSource(Pool pool);
    void Map(Engine::AudioSource* source, const SoundEffect& effect);
    Engine::GameObject& SourcesHolder();

    Engine::Ref<Engine::Camera> _cam;
};

}  // namespace TavrelAudio
