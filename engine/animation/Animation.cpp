/*
 * Plays a named clip as a name and a clock, with no pose data. Play sets the current name and
 * zeroes the time, and Update adds delta time and stops a clip that has run its length. An empty
 * current name means nothing is playing, and Stop returns to that state.
 */
#include "engine/animation/Animation.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace Engine {

void Animation::RegisterFields(TypeBinding<Animation>& b) {
    b.Field("clip", &Animation::clip);
    b.Field("playAutomatically", &Animation::playAutomatically);
    b.Field("wrapMode", &Animation::wrapMode);
    b.Field("clips", [](Animation& a, const nlohmann::json& v, LoadContext& ctx) {
        std::vector<AnimationClip> list;
        ReadField(v, list, ctx);
        for (auto& c : list) a.AddClip(c, c.name);
    });
}

bool Animation::Play() {
    if (clip.name.empty()) return false;
    // An entry already stored under this name wins over the default clip's own length and mode.
    if (!GetClip(clip.name)) AddClip(clip, clip.name);
    return Play(clip.name);
}

bool Animation::Play(const std::string& name) {
    if (!GetClip(name)) {
        Log::Warning("animation", "animation on \"" + gameObject().name + "\" has no clip \"" + name + "\"");
        return false;
    }
    _playing = name;
    _time = 0.0f;
    _history.push_back(name);
    return true;
}

void Animation::Stop() {
    _playing.clear();
    _time = 0.0f;
}

void Animation::AddClip(const AnimationClip& clipToAdd, const std::string& name) {
    AnimationClip copy = clipToAdd;
    copy.name = name;
    for (auto& c : _clips) {
        if (c.name == name) {
            // Replaced in place without touching the clock, so a playing clip of this name goes on
            // from its current time with the new length.
            c = copy;
            return;
        }
    }
    _clips.push_back(copy);
}

const AnimationClip* Animation::GetClip(const std::string& name) const {
    for (auto& c : _clips) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

WrapMode Animation::ModeOf(const AnimationClip& c) const {
    return c.wrapMode == WrapMode::Default ? wrapMode : c.wrapMode;
}

void Animation::OnEnable() {
    if (playAutomatically && !clip.name.empty()) Play();
}

void Animation::OnDisable() {
    Stop();
}

void Animation::Update() {
    if (_playing.empty()) return;
    const AnimationClip* c = GetClip(_playing);
    _time += Time::deltaTime();
    WrapMode mode = c ? ModeOf(*c) : WrapMode::Once;
    // Default survives ModeOf when clip and component both leave it unset, and then ends like
    // Once: at length 1 and steps of 0.25, the fourth update stops it.
    bool ends = mode == WrapMode::Default || mode == WrapMode::Once;
    if (!c || (ends && _time >= c->length)) Stop();
}

} // namespace Engine
