/*
 * Draws follower bodies at random without putting them back: CreateBody takes a template out of
 * the shared pool and instantiates it, and an empty pool is refilled from the central data first.
 * With three farmer and two worshipper templates, five bodies are made before a refill.
 */
#include "game/ai/FollowerCreator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/base/resources/BaseLookups.h"
#include "game/foundation/core/Extensions.h"
#include "game/foundation/data/GameResourcesData.h"

std::vector<Engine::TemplateRef> FollowerCreator::unusedVisuals;

void FollowerCreator::RefreshVisualList() {
    // Clearing first keeps an early refresh from doubling the entries; without central data the
    // pool stays empty and CreateBody returns null.
    unusedVisuals.clear();
    const GameResourcesData* central = BaseLookups::CentralData();
    if (!central) return;
    for (const auto& visual : central->farmerVisuals)
        if (visual) unusedVisuals.push_back(visual);
    for (const auto& visual : central->worshipperVisuals)
        if (visual) unusedVisuals.push_back(visual);
}

Engine::GameObject* FollowerCreator::CreateBody(Engine::Transform* parent) {
    if (unusedVisuals.empty()) RefreshVisualList();
    const std::optional<Engine::TemplateRef> picked = Extensions::PickRandom(unusedVisuals);
    if (!picked || !*picked) {
        Engine::Log::Error("Followers", "No follower bodies in the central data; the follower is not created.");
        return nullptr;
    }
    const Engine::TemplateRef visual = *picked;
    // Removes one entry only, so a template listed twice in the data can be drawn twice per round.
    unusedVisuals.erase(std::find(unusedVisuals.begin(), unusedVisuals.end(), visual));
    return Engine::World::Current().Instantiate(*visual, parent);
}
