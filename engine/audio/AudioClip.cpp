/*
 * Holds decoded sound as a shared, read-only block of samples that edits replace instead of
 * modify. Both factories build that block, SetData swaps in an altered copy, and GetData reads
 * whichever block is current. The field reader turns a clip id from JSON into a clip through the
 * audio engine's store and reports load errors at the field.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"

namespace Engine {

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, int lengthSamples, int channels, int frequency) {
    if (channels < 1 || channels > 2 || frequency <= 0 || lengthSamples < 0) {
        Log::Warning("Audio", "cannot create clip \"" + name + "\": " + std::to_string(channels) + " channels at " +
                                  std::to_string(frequency) + " Hz, " + std::to_string(lengthSamples) + " frames");
        return nullptr;
    }
    ClipSamples s;
    s.frames = lengthSamples;
    s.channels = channels;
    s.frequency = frequency;
    // Both factors are widened before multiplying, so a long stereo clip does not overflow int.
    s.data.assign(static_cast<size_t>(lengthSamples) * static_cast<size_t>(channels), 0.0f);
    return FromSamples(name, std::move(s));
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(const std::string& name, ClipSamples samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->_name = name;
    // The frame count comes from the data, whatever the caller set: 9 floats in 2 channels give 4
    // frames. Channels must not be 0 here.
    samples.frames = static_cast<int>(samples.data.size() / static_cast<size_t>(samples.channels));
    clip->_samples = std::make_shared<const ClipSamples>(std::move(samples));
    return clip;
}

float AudioClip::length() const {
    return _samples->frequency > 0 ? static_cast<float>(static_cast<double>(_samples->frames) / _samples->frequency)
                                   : 0.0f;
}

bool AudioClip::SetData(const std::vector<float>& data, int offsetSamples) {
    if (offsetSamples < 0) {
        Log::Warning("Audio", "clip \"" + _name + "\": SetData at a negative offset");
        return false;
    }
    // Every value is checked before anything is copied, so a refused call leaves the clip
    // unchanged.
    for (float f : data) {
        if (!std::isfinite(f)) {
            Log::Warning("Audio", "clip \"" + _name + "\": SetData refused a value that is not finite");
            return false;
        }
    }
    // Copy on write: voices playing the old data keep it.
    auto next = std::make_shared<ClipSamples>(*_samples);
    // Offsets count frames, not floats: offset 3 in a stereo clip starts at element 6.
    size_t start = static_cast<size_t>(offsetSamples) * static_cast<size_t>(next->channels);
    for (size_t i = 0; i < data.size() && start + i < next->data.size(); ++i) next->data[start + i] = data[i];
    _samples = std::move(next);
    return true;
}

bool AudioClip::GetData(std::vector<float>& data, int offsetSamples) const {
    if (offsetSamples < 0) return false;
    size_t start = static_cast<size_t>(offsetSamples) * static_cast<size_t>(_samples->channels);
    for (size_t i = 0; i < data.size(); ++i) {
        // Elements past the clip's end are set to silence, so nothing old stays in the buffer.
        data[i] = start + i < _samples->data.size() ? _samples->data[start + i] : 0.0f;
    }
    return true;
}

void FieldTraits<std::shared_ptr<AudioClip>>::Read(const nlohmann::json& v, std::shared_ptr<AudioClip>& out,
                                                  LoadContext& ctx) {
    // Cleared first, so a null value leaves the field empty.
    out.reset();
    if (v.is_null()) return;
    if (!v.is_object() || v.size() != 1 || !v.contains("clip") || !v["clip"].is_string()) {
        ctx.Fail("expected { \"clip\": \"id\" }");
    }
    try {
        out = AudioEngine::For(ctx.world()).clips().Get(v["clip"].get<std::string>());
    } catch (const LoadError& e) {
        ctx.Fail(std::string("bad clip: ") + e.what());
    }
}

} // namespace Engine
