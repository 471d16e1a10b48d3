#pragma once

#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

// The legacy clip player: named clips, a default clip and a record of what played. A playing clip
// advances in scaled time; Once/Default clips stop at their length, the other wrap modes play on.
class Animation : public Component {
public:
    // The default clip (no name: none).
    AnimationClip clip;
    bool playAutomatically = true;
    // Applied to clips whose own mode is Default.
    WrapMode wrapMode = WrapMode::Default;

    static void RegisterFields(TypeBinding<Animation>& b);

    // Plays the default clip; false when there is none.
    bool Play();
    // Plays the clip of that name; false with a warning when there is none.
    bool Play(const std::string& name);
    void Stop();
    bool isPlaying() const { return !_playing.empty(); }
    bool IsPlaying(const std::string& name) const { return _playing == name; }
    const std::string& playingClip() const { return _playing; }
    float time() const { return _time; }

    // Adds (or replaces) the clip under `name`.
    void AddClip(const AnimationClip& clipToAdd, const std::string& name);
    const AnimationClip* GetClip(const std::string& name) const;
    int GetClipCount() const { return static_cast<int>(_clips.size()); }

    int FireEvent(const AnimationEvent& event) { return AnimationEvent::Send(gameObject(), event); }

    // Names of the clips played, in order.
    const std::vector<std::string>& playHistory() const { return _history; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    WrapMode ModeOf(const AnimationClip& c) const;

    std::vector<AnimationClip> _clips;
    std::vector<std::string> _history;
    std::string _playing;
    float _time = 0.0f;
};

} // namespace Engine
