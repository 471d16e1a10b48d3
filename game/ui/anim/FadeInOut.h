#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/time/Sequence.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace Engine {
template <class T> class TypeBinding;
}

// Fades the object's image (or else its canvas group) in, holds it and fades it out, in game time;
// every enabling replays it from the beginning.
class FadeInOut : public Engine::Component {
public:
    float delayIn = 0.0f;
    // Counted from the start of the fade-in.
    float keepVisibleFor = 0.0f;
    float inDuration = 0.0f;
    float outDuration = 0.0f;
    bool loop = false;

    static void RegisterFields(Engine::TypeBinding<FadeInOut>& b);

    void OnEnable() override;
    // Once; later calls do nothing.
    void Animate();

private:
    Engine::Sequence _tween;
    bool initialized = false;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::Image> _image;
};
