#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "game/base/controls/ICameraRevealObject.h"
#include "game/foundation/data/ObjectiveData.h"
#include "game/progression/ObjectiveTarget.h"
#include "game/ui/IPointable.h"

using PointableTarget = ObjectiveTarget<IPointable>;
using RevealTarget = ObjectiveTarget<ICameraRevealObject>;

// One running entry of the objective list: counts, completes, and is claimed by the player. Made by
// the objective controller and dropped when the next is made.
class Objective {
public:
    // Raised whenever a kind counts progress.
    static inline Engine::Event<> onObjectiveProgressed;

    explicit Objective(std::shared_ptr<const ObjectiveData> data);
    virtual ~Objective();
    Objective(const Objective&) = delete;
    Objective& operator=(const Objective&) = delete;

    virtual void GetReferences() {}
    virtual void CastData() = 0;
    // Does nothing once completed; reaches only the objects that exist.
    virtual void SubscribeCompleteCheckHandler() = 0;
    // Safe to call any number of times.
    virtual void UnsubscribeCompleteCheckHandler() = 0;
    virtual std::string GetDescription() = 0;
    virtual float GetProgress() = 0;
    virtual std::string GetProgressString() = 0;
    virtual void CheckObjectiveCompleted() = 0;
    virtual RevealTarget GetCameraRevealObject() = 0;
    virtual PointableTarget GetPointable() = 0;

    void StartObjective();
    void PrepareObjective();
    bool IsClaimed() const { return _claimed; }
    bool IsCompleted() const { return _completed; }
    const std::string& GetIcon() const { return data->icon; }
    void RefreshPointer() { TogglePointer(true); }
    void TogglePointer(bool on);
    void CompleteObjective();
    void ClaimObjective();
    void DebugAbort();
    void DebugComplete();

    // The frame the condition was met in; the controller's notice comes in a later one.
    int64_t CompletedFrame() const { return _completedFrame; }

    std::shared_ptr<const ObjectiveData> data;

protected:
    // The saved counter, saturating at the integer's limits instead of wrapping.
    static void AddToCounter(int amount);
    static int32_t Counter();
    // "{0}/{1}" with the counter clamped to 0..target.
    static std::string CounterText(int32_t target);
    // The counter over the target; 1 for a target of 0 or less.
    static float CounterProgress(int32_t target);
    // The description override when set, else the generated one.
    std::string Described(const std::string& generated) const;

    // Wraps a handler so it never runs once this objective is gone, even from a raise already
    // under way when it was dropped.
    template <class... Args, class F> auto Guarded(F handler) {
        std::weak_ptr<int> life = _life;
        return [life, handler](Args... args) {
            if (!life.expired()) handler(args...);
        };
    }
    // Takes the pointer off a target this objective made before dropping it.
    static void ReleasePointer(const PointableTarget& target);

    bool _claimed = false;
    bool _completed = false;
    PointableTarget pointable;

private:
    void MarkCompleted();

    std::shared_ptr<int> _life = std::make_shared<int>(0);
    int64_t _completedFrame = -1;
};
