#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"

namespace Engine {
template <class T> class TypeBinding;
}

// A countdown label "m:ss"; it counts only once initialised and calls back once at zero.
class UITextTimer : public Engine::Component {
public:
    static inline const std::string STRING_FORMAT = "{0}:{1}";

    Engine::Ref<Engine::Text> text;

    static void RegisterFields(Engine::TypeBinding<UITextTimer>& b);

    // The two thresholds are not used.
    void InitTimer(float seconds, float redTextThreshold, float pulseThreshold,
                   std::function<void()> callback);
    void ResetTimer();

    void Update() override;

private:
    float _timeRemaining = 0.0f;
    float _timer = 0.0f;
    bool _initialized = false;
    bool _updating = true;
    std::function<void()> _onTimerUp = [] {};
};
