/*
 * Turns the colliders near a character into tool hits. DoAction waits out the cooldown, lets the
 * closest deposit choose the tool, then hits the deposits inside the tool's arc that need it. A
 * true result means something was hit and the cooldown was restarted; the false exits after the
 * wait leave the cooldown alone, so the next call tries again.
 */
#include "game/base/resources/Gatherer.h"

#include <cmath>

#include "engine/time/Time.h"
#include "game/base/resources/BaseLookups.h"
#include "game/base/character/Character.h"
#include "game/base/resources/IGatherable.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/presentation/HapticFeedback.h"
#include "game/publisher/AdsController.h"

namespace {

// Degrees between two directions; 0 when either is too short to have one.
float AngleBetween(Engine::Vector3 from, Engine::Vector3 to) {
    const double lengths = static_cast<double>(from.magnitude()) * static_cast<double>(to.magnitude());
    if (lengths < 1e-15) return 0.0f;
    // Rounding can push the ratio slightly past 1, where acos would return NaN.
    const double cosine =
        std::clamp(static_cast<double>(Engine::Vector3::Dot(from, to)) / lengths, -1.0, 1.0);
    return static_cast<float>(std::acos(cosine) * 57.29577951308232);
}

} // namespace

void Gatherer::RegisterFields(Engine::TypeBinding<Gatherer>& b) {
    b.Field("gatherInterval", &Gatherer::gatherInterval);
}

bool Gatherer::DoAction(std::span<Engine::Collider* const> objectsNonAlloc) {
    // The call that uses up the wait still returns false: 0.05 s left with 0.02 s steps takes
    // three calls, and the fourth can gather.
    if (gatherInterval > 0.0f) {
        gatherInterval -= Engine::Time::fixedDeltaTime();
        return false;
    }
    Character* owner = character.Get();
    if (!owner) return false;
    std::vector<IGatherable*> gatherables = FindInObjects<IGatherable>(objectsNonAlloc);
    if (gatherables.empty()) return false;

    const Engine::Vector3 origin = owner->transform().position();
    IGatherable* closest = CharacterComponentExtensions::GetClosestInteractable(gatherables, origin);
    if (!closest) return false;
    const ToolType toolType = closest->GetRequiredToolType();
    CharacterTools* tools = owner->Tools();
    if (!tools || !tools->HasTool(toolType)) return false;
    const GameResourcesData* central = BaseLookups::CentralData();
    const ToolData* tool = central ? central->GetToolData(toolType) : nullptr;
    if (!tool) return false;

    const Engine::Vector3 forward = owner->transform().forward();
    bool gathered = false;
    for (IGatherable* gatherable : gatherables) {
        Engine::Transform* target = gatherable->GetTransform();
        if (!target) continue;
        const float angle = AngleBetween(forward, target->position() - origin);
        // The arc is split over both sides of forward: 90 allows less than 45 degrees either way.
        // The closest deposit gets no exception, so it can decide the tool and still be missed.
        if (angle < tool->gatherArc / 2.0f && gatherable->GetRequiredToolType() == toolType) {
            gatherable->PlayerGather(this);
            gathered = true;
        }
    }
    if (!gathered) return false;

    owner->AnimateGathering(toolType);
    gatherInterval = tool->gatherInterval;
    HapticFeedback::Emit(0);
    AdsController::IncreaseGathers();
    return true;
}
