#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/MixerLayout.h"
#include "engine/scene/FieldTraits.h"

namespace Engine {

class AudioEngine;

// A mixer asset (content/audio/mixers/<id>.json): a tree of groups under one master, each a fader
// in dB ("volume") and an effect chain. Any fader or effect parameter can be written as
// { "exposed": "Name", "value": resting } to be reachable by SetFloat/GetFloat.
//
//   { "master": { "name": "Master", "volume": 0,
//                 "effects": [ { "type": "LowPass", "cutoff": { "exposed": "uiMuffle", "value": 22000 } } ],
//                 "children": [ { "name": "Music", "volume": { "exposed": "MusicVol", "value": 0 } } ] } }
//
// Effects: LowPass (cutoff Hz, resonance), Echo (delay ms, decay, wet dB, dry dB), Reverb (decay s,
// wet dB), Volume (volume dB). A level of -80 dB or below is silence; cut-offs are held below
// 0.45 x the output rate. Group names are unique within a mixer.
class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    // Throws LoadError through ctx for a malformed file.
    static std::shared_ptr<AudioMixer> Parse(const std::string& name, const nlohmann::json& doc, LoadContext& ctx);
    ~AudioMixer();

    const std::string& name() const { return _name; }

    // False (logged once per name) for a name that is not exposed, and (one warning per parameter)
    // for a value that is not finite, which leaves the old value.
    bool SetFloat(const std::string& name, float value);
    bool GetFloat(const std::string& name, float& value);

    std::shared_ptr<AudioMixerGroup> master();
    // The group of that name, or null.
    std::shared_ptr<AudioMixerGroup> FindGroup(const std::string& name);
    const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return _groups; }
    const std::shared_ptr<const MixerLayout>& layout() const { return _layout; }

    // Bound to an engine's buses; values set since loading are sent along.
    void Attach(AudioEngine* engine, int busBase);
    void Detach();
    int busBase() const { return _engine ? _busBase : -1; }

private:
    struct Exposed {
        int group = 0;
        int effect = -1;  // -1: the group's fader
        int slot = 0;
        float value = 0.0f;
        bool warned = false;
    };
    void Send(const Exposed& param);

    std::string _name;
    std::vector<std::unique_ptr<AudioMixerGroup>> _groups;
    std::shared_ptr<const MixerLayout> _layout;
    std::map<std::string, Exposed> _exposed;
    std::set<std::string> _unknownLogged;
    AudioEngine* _engine = nullptr;
    int _busBase = -1;
};

using AudioMixerRef = std::shared_ptr<AudioMixer>;
using AudioMixerGroupRef = std::shared_ptr<AudioMixerGroup>;

// { "mixer": "main" }: a mixer by its id below content/audio/mixers; null leaves it empty.
template <> struct FieldTraits<std::shared_ptr<AudioMixer>> {
    static void Read(const nlohmann::json& v, std::shared_ptr<AudioMixer>& out, LoadContext& ctx);
};
// { "mixerGroup": "main/Sounds" }: mixer id, a slash, then the group's name; null leaves it empty
// (the source then plays straight to the output).
template <> struct FieldTraits<std::shared_ptr<AudioMixerGroup>> {
    static void Read(const nlohmann::json& v, std::shared_ptr<AudioMixerGroup>& out, LoadContext& ctx);
};

} // namespace Engine
