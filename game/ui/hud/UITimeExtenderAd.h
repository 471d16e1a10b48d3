#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"

namespace Engine {
template <class T> class TypeBinding;
}
class UILevelTimer;

// A side button for a level countdown that adds time for a rewarded ad. It stays idle until a
// countdown hands itself over through Setup.
class UITimeExtenderAd : public Engine::Component {
public:
    static inline const std::string AD_ID = "rew_add_time";
    static constexpr float SlideSeconds = 0.25f;
    static constexpr float NoAdRise = 80.0f;

    Engine::Ref<Engine::GameObject> adTimeButton;
    Engine::Ref<Engine::Text> toAdd;
    Engine::Ref<Engine::Text> noAd;

    static void RegisterFields(Engine::TypeBinding<UITimeExtenderAd>& b);

    void Setup(UILevelTimer* timer);
    void Update() override;
    void OnWatchAd();
    void OnAdWatched(bool success);
    static std::string AdId() { return AD_ID; }
    // "1 MIN" for whole minutes, else "1:30".
    static std::string FormatDuration(int seconds);

    float showTimer() const { return _showTimer; }
    bool displayed() const { return _displayed; }
    bool pulsing() const { return _pulsing; }
    bool hiding() const { return _hiding; }
    bool watched() const { return _watched; }

private:
    void Show();
    void Pulse();
    void Hide();
    float Width() const;

    Engine::Ref<UILevelTimer> _levelTimer;
    float _showTimer = 0.0f;
    float _hideTimer = 0.0f;
    float _pulseTimer = 0.0f;
    bool _watched = false;
    bool _displayed = false;
    bool _pulsing = false;
    bool _hiding = false;
};
