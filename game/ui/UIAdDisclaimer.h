#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/ShineEffect.h"
#include "engine/ui/Text.h"

namespace Engine {
template <class T> class TypeBinding;
}

// The "AD IN" countdown shown before an interstitial, with a reward face after it when the
// interstitial reward is switched on.
class UIAdDisclaimer : public Engine::Component {
public:
    // Seconds of unscaled time the body stays after the last countdown update.
    static constexpr float CountdownLingerSeconds = 0.1f;
    static constexpr float RewardLingerSeconds = 2.0f;

    Engine::Ref<Engine::GameObject> referenceObj;
    Engine::Ref<Engine::Text> timerText;
    // Written by nothing.
    Engine::Ref<Engine::Text> rewardText;
    Engine::Ref<Engine::Image> slicedFill;
    Engine::Ref<Engine::GameObject> rewardObj;
    Engine::Ref<Engine::GameObject> adObj;
    Engine::Ref<Engine::GameObject> rewardIcon;
    Engine::Ref<Engine::ShineEffect> interstitialShiny;
    Engine::Ref<Engine::ShineEffect> rewardShiny;

    static void RegisterFields(Engine::TypeBinding<UIAdDisclaimer>& b);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnInterstitialProgress(float progress);
    void OnInterstitialEnded();
    // The reward face is display only.
    void RewardInterstitial() {}

private:
    static bool RewardEnabled();
    void PopIn();
    void ShowRewardFace(bool reward);

    float _deactivateTimer = 0.0f;
    bool _dirty = false;
    int _progressHandler = 0;
    int _endedHandler = 0;
};
