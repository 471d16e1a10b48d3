#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {
class Text;
}

// A frame-rate label: counts frames over a period of real time and writes "N FPS" into the
// object's text, or the mean of the last five periods.
class FPSText : public Engine::Component {
public:
    float fpsMeasurePeriod = 1.0f;
    int maxFPS = 60;
    bool displayAverage = false;

    static void RegisterFields(Engine::TypeBinding<FPSText>& b);

    int currentFPS() const { return _currentFPS; }

protected:
    void Start() override;
    void Update() override;

private:
    static constexpr int kRingSize = 5;

    std::vector<std::string> _fpsStrings;
    int _accumulatedFPS = 0;
    double _nextFlushTime = 0.0;
    int _currentFPS = 0;
    Engine::Text* _textComponent = nullptr;
    std::array<int, kRingSize> _calculated{};
    int _index = 0;
    bool _started = false;
};
