/*
 * Declares the altar component, its piles and the state that joins its two flows. The building
 * drives intake through CanDoAction and DoAction, while Update drives the ritual; they meet in the
 * pile storages. Init has to run before Update does anything. Derived altars change behaviour
 * through the virtual hooks, while the timers and the coroutine stay private.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTraits.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/time/Routine.h"
#include "game/base/buildings/BuildingComponent.h"
#include "game/base/buildings/InteractionArea.h"
#include "game/base/buildings/UnlockCondition.h"
#include "game/base/resources/Resource.h"
#include "game/base/storages/ResourceStorage.h"
#include "game/base/storages/Storage.h"
#include "game/presentation/sound/SoundEffect.h"
#include "game/ui/UISacrificerProgress.h"

class SacrificerAnimationsHandler;

// An altar: while the player stands in the building's area it pulls offerings into its piles, and
// whenever the piles hold enough a timed ritual turns them into a reward thrown into the reward pile.
class Sacrificer : public BuildingComponent {
public:
    // One offering slot: what it accepts, where it is stored and what a ritual pays for it.
    // Storage and widget are held by Ref, and the methods cope with either one missing.
    struct SacrificialPile {
        Resource::Type resourceType = Resource::Type::Unset;
        Resource reward;
        Engine::Ref<Storage> pileStorage;
        std::vector<UnlockCondition> unlockConditions;
        // Added to the storage's position to place the widget.
        Engine::Vector3 uiOffset;
        // Copied into the storage by Init, replacing the capacity the storage had before.
        int32_t capacity = 20;
        // Serves both as the threshold for a ritual and as the amount that ritual removes.
        int32_t minResourceAmount = 5;
        bool _active = false;
        Engine::Ref<UISacrificerProgress> _uiProgress;

        void SetupUI(UISacrificerProgress* widget);
        void SetActive(bool value);
        void ToggleWarning(bool value);
        void UpdateUIFill(float fill);
        void ResetFill();
        void UpdateUIText();
        bool CanAddToPile() const;
        // Landed units only: units still flying in cannot be consumed yet.
        bool EnoughForSacrifice() const;
        int32_t AmountInStorage() const;
        bool IsActive() const { return _active; }
        bool IsAnimalPile() const { return Resource{resourceType, 0}.IsAnimal(); }
        std::string LabelName() const { return Resource::TypeName(resourceType) + " pile"; }
    };

    // Seconds between rounds at a speedup of 1, or about 13 rounds per second.
    static constexpr float RESOURCE_TAKE_INTERVAL = 0.075f;

    // Can repeat the same value, since Init and level-ups announce the current state.
    Engine::Event<bool> onProgressStateChanged;
    // Raised when a unit is taken from the player, before its visual has landed.
    Engine::Event<Resource::Type> onResourceSacrificed;
    std::vector<SacrificialPile> sacrificialPiles;
    // When set, each pile must reach its minimum; otherwise one is enough, and a ritual consumes
    // every pile that has reached it.
    bool requireAllPilesForSacrifice = false;
    Engine::Ref<ResourceStorage> rewardPile;
    // Seconds of charging before a ritual. Time spent unable to progress does not count.
    float sacrificeSequenceInterval = 5.0f;
    float sacrificeSequenceFinalizeDelay = 1.0f;
    // Start point of the thrown rewards; the altar's own position is used when it is empty.
    Engine::Ref<Engine::Transform> rewardFlyFromTarget;
    Engine::Ref<Engine::GameObject> explanationBubble;
    Engine::AssetRef<SoundEffect> idleSfx;
    Engine::AssetRef<SoundEffect> inProgressSfx;
    Engine::AssetRef<SoundEffect> onProgressStateChangeSfx;
    Engine::AssetRef<SoundEffect> rewardSfx;

    static void RegisterFields(Engine::TypeBinding<Sacrificer>& b);

    int32_t Priority() const override { return 5; }
    void Init(Building* owner) override;
    void Refresh() override;
    void OnBuildingLevelUp(int32_t level) override;
    // The next visit starts at normal speed again; the warnings are cleared separately, by the
    // handler on the area's exit event.
    void OnInteractionAreaExited() override { _resourceTakeSpeedup = 1.0f; }
    bool CanDoAction() const override;
    bool DoAction() override;
    void Update() override;
    void OnDestroy() override;

    virtual void OnProgressStateChanged(bool value);
    virtual bool CanProgress() const;
    virtual void FinalizeSacrificeSequence();
    // Called as a thrown unit lands, just before it is counted. Animals and units without a visual
    // do not come through here.
    virtual void OnResourceAddedToPile(Engine::Transform* resourceTr) { (void)resourceTr; }
    // True when the pile's minimum was really taken out of its storage.
    virtual bool RemoveFromPile(SacrificialPile& pile);

    bool InProgress() const { return _inProgress; }
    bool SequencePlaying() const { return _sacrificeSequencePlaying; }
    float SequenceTimer() const { return _sacrificeSequenceTimer; }
    float TakeSpeedup() const { return _resourceTakeSpeedup; }
    int32_t RewardMultiplier() const { return _rewardMultiplier; }

    bool CanAcceptResourceType(Resource::Type type) const;
    bool CanTakeResource(const SacrificialPile& pile) const;
    SacrificialPile* GetPileByResourceType(Resource::Type type);
    bool IsRewardPileFull() const;
    bool EnoughInAnyPile() const;
    bool EnoughInAllPiles() const;
    void PerformSacrifice();
    // The pile must belong to sacrificialPiles, because its index is worked out from its address.
    void AddToPile(SacrificialPile& pile, float delay, int32_t amount);
    void Reward(Resource reward);
    void ThrowRewardVisual(Engine::Transform* visual, int32_t index, std::function<void()> onComplete);
    void ResetPileUIFill();
    void DisablePileWarnings();
    void CheckShowPileWarning(SacrificialPile& pile);
    void CheckToggleActivePiles();
    void SetRewardMultiplier();

protected:
    void SetInProgress(bool value);
    bool IsCauldron() const;
    Engine::Vector3 PlayerPosition() const;

    SacrificerAnimationsHandler* AnimHandler() const;

private:
    bool TryTakeResources();
    void Progress();
    Engine::Routine SacrificeSequence();
    void SetupPileUI(SacrificialPile& pile);
    void Unsubscribe();

    // Starts full, so the first DoAction takes at once instead of waiting out an interval.
    float _resourceTakeTimer = RESOURCE_TAKE_INTERVAL;
    float _resourceTakeSpeedup = 1.0f;
    Engine::Ref<SacrificerAnimationsHandler> _animHandler;
    // Reset when a ritual starts, not when it ends, so a Cauldron can charge the next one while
    // the first still plays.
    float _sacrificeSequenceTimer = 0.0f;
    bool _sacrificeSequencePlaying = false;
    int32_t _rewardMultiplier = 1;
    bool _inProgress = false;
    Engine::Ref<InteractionArea> _subscribedArea;
    // Id returned by the area's exit event; 0 means not subscribed.
    int _exitHandler = 0;
};
