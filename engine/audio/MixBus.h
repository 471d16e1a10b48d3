#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioEffect.h"
#include "engine/audio/MixerLayout.h"

namespace Engine {

// One mixer group on the mixing side: the voices and child groups routed to it are summed into its
// block, which then runs through the group's effects and fader into its parent (or the output).
class MixBus {
public:
    MixBus(const MixerLayout::Group& group, int parentBus, int sampleRate);

    void SetParam(int effect, int slot, float value);
    void Clear(int frames);
    void Process(int frames);

    float* block() { return _block.data(); }
    int parent() const { return _parent; }

private:
    std::vector<std::unique_ptr<AudioEffect>> _effects;
    std::vector<float> _block;
    float _fader = 1.0f;
    int _parent;
};

} // namespace Engine
