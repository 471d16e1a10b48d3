#pragma once

#include <string>

namespace Engine {

class AudioMixer;

// One group of a mixer: where sources send their sound (through its effects and fader, then its
// parent's). Owned by its mixer; held as a shared pointer that keeps the mixer alive.
class AudioMixerGroup {
public:
    const std::string& name() const { return _name; }
    AudioMixer* audioMixer() const { return _mixer; }
    // The group this one feeds, or null for the mixer's master.
    AudioMixerGroup* parent() const { return _parent; }
    // Index of the group within its mixer (pre-order).
    int index() const { return _index; }
    // The mixing-side bus, or -1 while the mixer is not attached to an engine (straight to the output).
    int busIndex() const;

private:
    friend class AudioMixer;
    std::string _name;
    AudioMixer* _mixer = nullptr;
    AudioMixerGroup* _parent = nullptr;
    int _index = 0;
};

} // namespace Engine
