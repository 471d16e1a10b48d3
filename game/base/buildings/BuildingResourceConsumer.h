/*
 * Declares the shared payment step for components that charge resources. A subclass fills
 * _resourceReq in UpdateResourceRequirement and reacts in OnRequirementCompleted, while DoAction
 * does the timing and paying in between. Speedup, multiplier and visual range grow with successful
 * steps and are reset separately.
 */
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/base/buildings/BuildingComponent.h"
#include "game/base/resources/Resource.h"

class UIWorldResourceRequirement;

// Pays a resource requirement from the inventory in accelerating takes while the player stands in
// the building's area.
class BuildingResourceConsumer : public BuildingComponent {
public:
    static constexpr float RESOURCE_CONSUME_INTERVAL = 0.15f;
    // Floor for the interval, since the speedup factor keeps falling and would otherwise reach
    // zero.
    static constexpr float MIN_CONSUME_INTERVAL = 0.05f;

    Engine::Event<> onResourceConsumed;
    bool requirementAboveInteractionArea = true;
    Engine::Vector3 resourceBubbleOffset{0.0f, 3.0f, 0.0f};
    Engine::Ref<Engine::Transform> resourceFlyTarget;

    static void RegisterFields(Engine::TypeBinding<BuildingResourceConsumer>& b);

    void OnEnable() override;
    bool DoAction() override;
    // Leaving the area ends the run-up, so the next visit starts at the slow interval again.
    void OnInteractionAreaExited() override { _consumeIntervalSpeedup = 1.0f; }

    // Absent while no requirement was computed.
    const std::optional<std::vector<Resource>>& GetRequirements() const { return _resourceReq; }
    bool IsRequirementNullOrEmpty() const;
    void ResetConsumeSpeedup() { _consumeIntervalSpeedup = 1.0f; }
    void ResetResourceValues();

protected:
    // The default also reports completion when no list was computed; a subclass for which that is
    // wrong must override it, as BuildingUpgrade does.
    virtual bool CheckRequirementCompleted() { return IsRequirementNullOrEmpty(); }
    virtual void UpdateResourceRequirement() = 0;
    virtual void SpawnResourceVisual(Resource::Type resourceType, float delay, int amount);
    virtual void OnRequirementCompleted() {}
    virtual void OnResourceConsumed(Engine::Transform* tr, Resource::Type type);

    void UpdateRequirementBubble();

    // Factor on the consume interval: 1 is normal speed, and smaller is faster.
    float _consumeIntervalSpeedup = 1.0f;
    float _consumeTimer = 0.0f;
    float _valueMultiplier = 1.0f;
    // What is still owed, counted down in place by each take, not the full price.
    std::optional<std::vector<Resource>> _resourceReq;
    Engine::Ref<UIWorldResourceRequirement> _requirementBubble;
    // Units per take before _valueMultiplier is applied.
    int32_t _resourceValue = 1;
    // x and y are the bounds of the random number of visuals per take.
    Engine::Vector3 _minMaxVisualAmount{1.0f, 1.0f, 0.0f};

private:
    bool TryToConsumeResources();
    bool ConsumeResources();
    void CreateRequirementBubble();

    bool _bubbleCreated = false;
};
