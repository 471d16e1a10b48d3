/*
 * Mixes voices through a tree of buses into stereo blocks, steered by queued commands. Render
 * takes the queue under the lock, applies it, mixes block by block, then publishes a status list
 * under the lock again. Voices and buses need no lock because the rendering side alone touches
 * them. The count of mixed frames moves on once per block and is the clock that start and end
 * frames are measured against.
 */
#include "engine/audio/AudioRenderer.h"

#include <algorithm>
#include <cstring>

namespace Engine {

// A voice's step is its clip frequency times pitch and doppler, shifted by the same number of
// bits. A 24000 Hz clip at pitch 1 on a 48000 Hz output thus moves step / unit = 0.5 clip frames
// per output frame. The cast comes before the shift so that it is done in 64 bits.
AudioRenderer::AudioRenderer(int sampleRate)
    : _rate(sampleRate), _unit(static_cast<int64_t>(sampleRate) << StepFractionBits) {}

void AudioRenderer::Push(AudioCommand command) {
    std::lock_guard<std::mutex> guard(_lock);
    _queue.push_back(std::move(command));
}

void AudioRenderer::CopyStatus(std::vector<VoiceStatus>& out) const {
    std::lock_guard<std::mutex> guard(_lock);
    out = _status;
}

// Seek, SetStart, SetEnd and Params act only if their generation matches the voice's, so a command
// meant for an earlier play cannot disturb the current one.
void AudioRenderer::Apply(AudioCommand& c) {
    using K = AudioCommand::Kind;
    const int64_t now = _mixed.load(std::memory_order_relaxed);
    switch (c.kind) {
        case K::Start: {
            // Creates the voice on its first start and reuses the entry on later ones, so the
            // fields a former play may have changed, such as the end frame, are set anew.
            AudioVoice& v = _voices[c.voice];
            v.id = c.voice;
            v.generation = c.generation;
            v.clip = std::move(c.clip);
            v.params = c.params;
            v.playing = v.clip != nullptr;
            v.startFrame = c.frame == AudioCommand::Now ? now : c.frame;
            v.endFrame = AudioCommand::Never;
            v.SetPosition(c.position);
            break;
        }
        case K::Stop: {
            auto it = _voices.find(c.voice);
            if (it == _voices.end()) break;
            it->second.playing = false;
            // Takes over the new generation instead of comparing it: AudioSource::Stop raises its
            // number before sending, so a comparison would drop the command.
            it->second.generation = c.generation;
            it->second.frame = 0;
            it->second.fraction = 0;
            break;
        }
        case K::Seek: {
            auto it = _voices.find(c.voice);
            if (it != _voices.end() && it->second.generation == c.generation) it->second.SetPosition(c.position);
            break;
        }
        case K::SetStart: {
            auto it = _voices.find(c.voice);
            // Once the start frame has been reached the voice has begun, and its start can no
            // longer be moved.
            if (it != _voices.end() && it->second.generation == c.generation && it->second.startFrame > now) {
                it->second.startFrame = c.frame;
            }
            break;
        }
        case K::SetEnd: {
            auto it = _voices.find(c.voice);
            if (it != _voices.end() && it->second.generation == c.generation) it->second.endFrame = c.frame;
            break;
        }
        case K::Params: {
            auto it = _voices.find(c.voice);
            if (it != _voices.end() && it->second.generation == c.generation) it->second.params = c.params;
            break;
        }
        case K::Remove: _voices.erase(c.voice); break;
        case K::AddBuses: {
            const auto& groups = c.layout->groups;
            // The list grows but does not shrink here, so existing buses keep their numbers. Three
            // groups at bus 4 need a size of 7.
            if (_buses.size() < static_cast<size_t>(c.bus) + groups.size()) _buses.resize(c.bus + groups.size());
            for (size_t i = 0; i < groups.size(); ++i) {
                // Turns a group index into a bus number: with base 4, parent 1 becomes bus 5. The
                // master keeps -1, which sends it to the output block.
                int parent = groups[i].parent < 0 ? -1 : c.bus + groups[i].parent;
                _buses[c.bus + i] = std::make_unique<MixBus>(groups[i], parent, _rate);
            }
            break;
        }
        case K::SetParam:
            if (c.bus >= 0 && static_cast<size_t>(c.bus) < _buses.size() && _buses[c.bus]) {
                _buses[c.bus]->SetParam(c.effect, c.slot, c.value);
            }
            break;
        case K::Configure: _numRealVoices = std::max(0, c.numRealVoices); break;
    }
}

void AudioRenderer::Render(float* out, int frames, int blockSize) {
    {
        std::lock_guard<std::mutex> guard(_lock);
        // Swapping keeps the lock short, as the commands are applied after it is released.
        _applying.swap(_queue);
    }
    for (auto& c : _applying) Apply(c);
    _applying.clear();

    // A block size of zero would keep the loop below from ever advancing. With 256, a request for
    // 1000 frames is mixed as 256, 256, 256 and 232.
    if (blockSize < 1) blockSize = 1;
    for (int done = 0; done < frames;) {
        int n = std::min(blockSize, frames - done);
        MixBlock(out ? out + static_cast<size_t>(done) * 2 : nullptr, n);
        done += n;
    }

    std::lock_guard<std::mutex> guard(_lock);
    _status.clear();
    for (const auto& [id, v] : _voices) {
        int64_t position = v.frame;
        if (v.clip && v.clip->frames > 0) position = std::clamp<int64_t>(position, 0, v.clip->frames);
        _status.push_back(VoiceStatus{id, v.generation, v.playing, position});
    }
}

void AudioRenderer::MixBlock(float* out, int frames) {
    const int64_t blockStart = _mixed.load(std::memory_order_relaxed);
    const int64_t blockEnd = blockStart + frames;

    if (_block.size() < static_cast<size_t>(frames) * 2) _block.resize(static_cast<size_t>(frames) * 2);
    std::fill(_block.begin(), _block.begin() + frames * 2, 0.0f);
    for (auto& bus : _buses) {
        if (bus) bus->Clear(frames);
    }

    _sounding.clear();
    for (auto& [id, v] : _voices) {
        if (!v.playing) continue;
        // The end came before this block, so the voice stops without sounding. A voice whose start
        // lies beyond the block stays playing and waits.
        if (v.endFrame <= blockStart) {
            v.playing = false;
            continue;
        }
        if (v.startFrame >= blockEnd) continue;
        _sounding.push_back(&v);
    }
    // Past the real-voice budget, the least important (then the quietest) go virtual.
    size_t real = _sounding.size();
    if (real > static_cast<size_t>(_numRealVoices)) {
        // A lower priority number ranks first, then the louder of the two channels. The stable
        // sort leaves full ties in voice id order, so equal voices do not swap places between
        // blocks.
        std::stable_sort(_sounding.begin(), _sounding.end(), [](const AudioVoice* a, const AudioVoice* b) {
            if (a->params.priority != b->params.priority) return a->params.priority < b->params.priority;
            float la = std::max(a->params.gainLeft, a->params.gainRight);
            float lb = std::max(b->params.gainLeft, b->params.gainRight);
            return la > lb;
        });
        real = static_cast<size_t>(_numRealVoices);
    }
    for (size_t i = 0; i < _sounding.size(); ++i) {
        AudioVoice& v = *_sounding[i];
        // Starts and ends fall on exact frames inside a block. For a block of 256 from frame 1000,
        // a voice lasting from 1100 to 1200 gets offset 100, last 200 and count 100.
        int offset = static_cast<int>(std::max<int64_t>(0, v.startFrame - blockStart));
        int last = static_cast<int>(std::min<int64_t>(frames, v.endFrame - blockStart));
        int count = last - offset;
        if (count <= 0) continue;
        if (i < real) {
            float* target = _block.data();
            if (v.params.bus >= 0 && static_cast<size_t>(v.params.bus) < _buses.size() && _buses[v.params.bus]) {
                target = _buses[v.params.bus]->block();
            }
            v.Mix(target, offset, count, _unit);
        } else {
            // A virtual voice still moves on silently, so it is at the right place if it becomes
            // audible again.
            v.Advance(count, _unit);
        }
        if (v.endFrame <= blockEnd) v.playing = false;
    }

    // Children come after their parents, so walking backwards sums every group before its parent runs.
    for (size_t i = _buses.size(); i-- > 0;) {
        MixBus* bus = _buses[i].get();
        if (!bus) continue;
        bus->Process(frames);
        float* target = bus->parent() >= 0 && _buses[bus->parent()] ? _buses[bus->parent()]->block() : _block.data();
        const float* src = bus->block();
        for (int k = 0; k < frames * 2; ++k) target[k] += src[k];
    }

    if (out) std::memcpy(out, _block.data(), static_cast<size_t>(frames) * 2 * sizeof(float));
    // Published after the block is finished; the release pairs with the acquire in mixedFrames.
    _mixed.store(blockEnd, std::memory_order_release);
}

} // namespace Engine
