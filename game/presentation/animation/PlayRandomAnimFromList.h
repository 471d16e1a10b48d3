#pragma once

#include "engine/animation/Animation.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"

#include <vector>

// Plays a random clip of its list each time it is enabled. An empty list plays nothing.
class PlayRandomAnimFromList : public Engine::Component {
public:
    std::vector<Engine::AnimationClip> animations;
    bool playOnEnable = true;
    Engine::Ref<Engine::Animation> _animation;

    static void RegisterFields(Engine::TypeBinding<PlayRandomAnimFromList>& b);

    void Awake() override { InitClips(); }
    void OnEnable() override;
    virtual void InitClips();
    void PlayRandomClip();

private:
    bool _emptyWarned = false;
};
