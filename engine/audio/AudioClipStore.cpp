/*
 * Loads a clip on first request and hands out the same object for that id afterwards.
 */
#include "engine/audio/AudioClipStore.h"

#include "engine/audio/ContentId.h"
#include "engine/audio/WavDecoder.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/World.h"

namespace Engine {

std::shared_ptr<AudioClip> AudioClipStore::Get(const std::string& id) {
    auto it = _clips.find(id);
    if (it != _clips.end()) return it->second;
    // Checked before the id becomes part of a path; ids already in the map skip this.
    if (!IsContentId(id)) throw LoadError("\"" + id + "\" is not a clip id");
    std::string file = _world.contentDirectory() + "/audio/" + id + ".wav";
    auto decoded = WavDecoder::DecodeFile(file);
    if (!decoded) throw LoadError(decoded.error());
    auto clip = AudioClip::FromSamples(id, std::move(*decoded));
    // Reached only on success, so a failed load is tried again next time.
    _clips[id] = clip;
    return clip;
}

} // namespace Engine
