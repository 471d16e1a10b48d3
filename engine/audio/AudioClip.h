#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/FieldTraits.h"

namespace Engine {

// The samples of a clip as the mixer reads them: interleaved floats, never changed once shared.
struct ClipSamples {
    std::vector<float> data;
    int frames = 0;
    int channels = 1;
    int frequency = 0;
};

// Sound data: `samples` frames of 1 or 2 interleaved channels at `frequency` Hz. Loaded clips are
// shared by everyone who names them; a voice keeps the data it started with, so SetData reaches
// only plays that start after it.
class AudioClip {
public:
    // Silence of the given shape; null (and a warning) for 0 or more than 2 channels, a rate of 0 or
    // a negative length.
    static std::shared_ptr<AudioClip> Create(const std::string& name, int lengthSamples, int channels, int frequency);
    // Takes decoded data as it is (frames = data.size() / channels).
    static std::shared_ptr<AudioClip> FromSamples(const std::string& name, ClipSamples samples);

    const std::string& name() const { return _name; }
    // Seconds.
    float length() const;
    int samples() const { return _samples->frames; }
    int frequency() const { return _samples->frequency; }
    int channels() const { return _samples->channels; }

    // Writes interleaved data from frame `offsetSamples` on; what does not fit is dropped. Refuses
    // (false, with a warning) a negative offset or a value that is not finite.
    bool SetData(const std::vector<float>& data, int offsetSamples = 0);
    // Fills `data` (its size decides how much) from frame `offsetSamples` on.
    bool GetData(std::vector<float>& data, int offsetSamples = 0) const;

    const std::shared_ptr<const ClipSamples>& sampleData() const { return _samples; }

private:
    std::string _name;
    std::shared_ptr<const ClipSamples> _samples;
};

using AudioClipRef = std::shared_ptr<AudioClip>;

// Scene and data files name a clip by its id below content/audio: { "clip": "sfx/hit_wood" }; null
// leaves it empty. A missing or broken file is a load error at the field.
template <> struct FieldTraits<std::shared_ptr<AudioClip>> {
    static void Read(const nlohmann::json& v, std::shared_ptr<AudioClip>& out, LoadContext& ctx);
};

} // namespace Engine
