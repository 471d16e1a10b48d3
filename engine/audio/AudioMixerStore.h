#pragma once

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioMixer.h"

namespace Engine {

class AudioEngine;
class World;

// The mixers of one world, loaded once from <content>/audio/mixers/<id>.json and attached to the
// world's audio engine.
class AudioMixerStore {
public:
    AudioMixerStore(World& world, AudioEngine& engine) : _world(world), _engine(engine) {}
    ~AudioMixerStore();

    // Throw LoadError naming the file (and the JSON pointer) for a missing or malformed mixer.
    std::shared_ptr<AudioMixer> Get(const std::string& id);
    // "mixer/group": the mixer's id up to the last slash, then the group's name.
    std::shared_ptr<AudioMixerGroup> GetGroup(const std::string& path);
    // A mixer given as JSON text (tests); throws LoadError.
    std::shared_ptr<AudioMixer> Add(const std::string& id, const nlohmann::json& doc);

    // Attaches every loaded mixer again (after the engine's mixing side was replaced).
    void ReattachAll();
    void DetachAll();

private:
    std::shared_ptr<AudioMixer> Attach(std::shared_ptr<AudioMixer> mixer, const std::string& id);
    World& _world;
    AudioEngine& _engine;
    std::map<std::string, std::shared_ptr<AudioMixer>> _mixers;
};

} // namespace Engine
