/*
 * Holds one group's sum buffer and runs it through the effect chain and then the fader. Each block
 * needs Clear first, then the voices and child buses added through block(), then Process with the
 * same frame count.
 */
#include "engine/audio/MixBus.h"

#include <algorithm>

namespace Engine {

MixBus::MixBus(const MixerLayout::Group& group, int parentBus, int sampleRate) : _parent(parentBus) {
    _fader = AudioEffect::DbToGain(group.volumeDb);
    for (const auto& e : group.effects) {
        auto effect = AudioEffect::Create(e.type, sampleRate);
        // A parameter's place in the layout is its slot number.
        for (size_t i = 0; i < e.params.size(); ++i) effect->SetParam(static_cast<int>(i), e.params[i]);
        _effects.push_back(std::move(effect));
    }
}

void MixBus::SetParam(int effect, int slot, float value) {
    // A negative index addresses the fader; one past the chain is ignored.
    if (effect < 0) {
        _fader = AudioEffect::DbToGain(value);
    } else if (effect < static_cast<int>(_effects.size())) {
        _effects[static_cast<size_t>(effect)]->SetParam(slot, value);
    }
}

void MixBus::Clear(int frames) {
    size_t n = static_cast<size_t>(frames) * 2;
    // The buffer only grows, and growing can move it, so a pointer from block() must be fetched
    // after Clear.
    if (_block.size() < n) _block.resize(n);
    std::fill(_block.begin(), _block.begin() + static_cast<std::ptrdiff_t>(n), 0.0f);
}

void MixBus::Process(int frames) {
    for (auto& e : _effects) e->Process(_block.data(), frames);
    for (int i = 0; i < frames * 2; ++i) _block[static_cast<size_t>(i)] *= _fader;
}

} // namespace Engine
