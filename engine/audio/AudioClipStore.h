#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace Engine {

class World;

// The clips of one world, loaded once from <content>/audio/<id>.wav and shared.
class AudioClipStore {
public:
    explicit AudioClipStore(World& world) : _world(world) {}

    // Throws LoadError naming the file for a bad id, a missing or a broken file.
    std::shared_ptr<AudioClip> Get(const std::string& id);
    // A clip made in code (tests).
    void Add(const std::string& id, std::shared_ptr<AudioClip> clip) { _clips[id] = std::move(clip); }
    void Clear() { _clips.clear(); }

private:
    World& _world;
    std::map<std::string, std::shared_ptr<AudioClip>> _clips;
};

} // namespace Engine
