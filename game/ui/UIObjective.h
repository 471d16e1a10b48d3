#pragma once

#include <deque>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/time/Sequence.h"
#include "engine/time/Task.h"
#include "engine/time/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {
template <class T> class TypeBinding;
}
class Objective;

// The base HUD card of the running objective. It turns into a reward card a second after the
// objective completes; a tap then claims it, flies the coins into the gold counter and shows the
// next objective half a second later.
class UIObjective : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> objectiveInfo;
    Engine::Ref<Engine::RectTransform> rewardInfo;
    Engine::Ref<Engine::Image> progressFill;
    Engine::Ref<Engine::Text> description;
    Engine::Ref<Engine::Text> progressText;
    Engine::Ref<Engine::Text> rewardAmount;
    Engine::Ref<Engine::Image> iconImage;
    std::string defaultIcon;
    Engine::Ref<Engine::GameObject> tutorialFinger;
    Engine::Ref<Engine::GameObject> rewardFinger;
    Engine::Ref<Engine::GameObject> rewardClaimVfx;

    // While set, a world sequence holds the completion and the claim back.
    static inline bool pause = false;

    static constexpr float FillRate = 6.0f;
    static constexpr float RewardDelaySeconds = 1.0f;
    static constexpr float RewardFingerSeconds = 3.0f;
    static constexpr float ClaimSeconds = 0.5f;
    static constexpr float PauseCheckSeconds = 0.025f;

    static void RegisterFields(Engine::TypeBinding<UIObjective>& b);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnClick();
    void OnObjectiveStarted();
    void ObjectiveCompleted();
    void UpdateCurrentProgress();

    // The coins a claim pays; never below 0.
    static int CoinReward();

    Objective* CurrentObjective() const { return _currObj.get(); }
    bool CompleteSequencePlaying() const { return _completeSequencePlaying; }
    bool RewardSequencePlaying() const { return _rewardSequencePlaying; }
    float FillTarget() const { return _fillTarget; }

    static void ResetForTests() { pause = false; }

private:
    void StartObjective();
    void ShowDefaultState();
    void CheckShowTutorialFinger();
    void UpdateObjectiveInfo();
    void RevealObjective();
    void ClaimObjective();
    static Engine::Task<void> CompleteObjectiveTask(Engine::Ref<UIObjective> self);
    static Engine::Task<void> ClaimObjectiveTask(Engine::Ref<UIObjective> self);
    void ResetProgressFill();
    void ShowRewardState();
    void FinalizeEndObjective();
    void Reward();
    void CheckTutorialObjectivePressed();

    Engine::Tween _rewardFingerDelay;
    float _fillTarget = 0.0f;
    bool _completeSequencePlaying = false;
    bool _rewardSequencePlaying = false;
    std::deque<std::shared_ptr<Objective>> _objQueue;
    std::shared_ptr<Objective> _currObj;
    int _startedId = 0;
    int _completedId = 0;
    int _progressedId = 0;
    bool _subscribed = false;
};
