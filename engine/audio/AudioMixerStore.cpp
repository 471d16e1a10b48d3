/*
 * Loads mixers on first request, caches them by id and gives each its buses on the engine. Get and
 * Add both end in the private Attach, which reserves the buses, binds the mixer to them and stores
 * it; GetGroup goes through Get first. Destruction detaches the mixers, because outside holders
 * may keep them alive longer than the store.
 */
#include "engine/audio/AudioMixerStore.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/ContentId.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/World.h"

namespace Engine {

AudioMixerStore::~AudioMixerStore() { DetachAll(); }

std::shared_ptr<AudioMixer> AudioMixerStore::Get(const std::string& id) {
    auto it = _mixers.find(id);
    if (it != _mixers.end()) return it->second;
    // Checked before the id becomes part of a file path. Cached ids skip this.
    if (!IsContentId(id)) throw LoadError("\"" + id + "\" is not a mixer id");
    std::string file = _world.contentDirectory() + "/audio/mixers/" + id + ".json";
    nlohmann::json doc = ReadJsonFile(file);
    LoadContext ctx(_world, file);
    return Attach(AudioMixer::Parse(id, doc, ctx), id);
}

std::shared_ptr<AudioMixerGroup> AudioMixerStore::GetGroup(const std::string& path) {
    // Splitting at the last slash lets ids contain slashes: "ui/main/Sounds" is group Sounds of
    // mixer "ui/main".
    size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == path.size()) {
        throw LoadError("\"" + path + "\" is not \"mixer/group\"");
    }
    auto mixer = Get(path.substr(0, slash));
    auto group = mixer->FindGroup(path.substr(slash + 1));
    if (!group) throw LoadError("mixer \"" + mixer->name() + "\" has no group \"" + path.substr(slash + 1) + "\"");
    return group;
}

std::shared_ptr<AudioMixer> AudioMixerStore::Add(const std::string& id, const nlohmann::json& doc) {
    LoadContext ctx(_world, "<mixer " + id + ">");
    auto old = _mixers.find(id);
    if (old != _mixers.end()) old->second->Detach();
    return Attach(AudioMixer::Parse(id, doc, ctx), id);
}

std::shared_ptr<AudioMixer> AudioMixerStore::Attach(std::shared_ptr<AudioMixer> mixer, const std::string& id) {
    // The buses are queued before Attach sends the exposed values, which need them to exist.
    mixer->Attach(&_engine, _engine.AddBuses(mixer->layout()));
    _mixers[id] = mixer;
    return mixer;
}

void AudioMixerStore::ReattachAll() {
    for (auto& [id, mixer] : _mixers) mixer->Attach(&_engine, _engine.AddBuses(mixer->layout()));
}

void AudioMixerStore::DetachAll() {
    for (auto& [id, mixer] : _mixers) mixer->Detach();
}

} // namespace Engine
