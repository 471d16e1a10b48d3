/*
 * Shows a building's build and upgrade looks, each with an optional spawned effect. Awake hides
 * both looks, and Build or Upgrade later reveals its own through the shared Play helper.
 */
#include "game/base/buildings/BuildingEffects.h"

#include "engine/scene/World.h"

namespace {

// The effect needs both a prefab and a holder, but the look is shown without them, so a building
// may have either one alone.
void Play(const Engine::TemplateRef& prefab, const Engine::Ref<Engine::Transform>& holder,
          const Engine::Ref<Engine::GameObject>& look) {
    if (prefab && holder) Engine::World::Current().Instantiate(*prefab, holder.Get());
    if (look) look->SetActive(true);
}

} // namespace

void BuildingEffects::RegisterFields(Engine::TypeBinding<BuildingEffects>& b) {
    b.Field("build", &BuildingEffects::build)
        .Field("upgrade", &BuildingEffects::upgrade)
        .Field("buildFxHolder", &BuildingEffects::buildFxHolder)
        .Field("upgradeFxHolder", &BuildingEffects::upgradeFxHolder)
        .Field("buildFxPrefab", &BuildingEffects::buildFxPrefab)
        .Field("upgradeFxPrefab", &BuildingEffects::upgradeFxPrefab);
}

void BuildingEffects::Awake() {
    if (build) build->SetActive(false);
    if (upgrade) upgrade->SetActive(false);
}

void BuildingEffects::Build() {
    Play(buildFxPrefab, buildFxHolder, build);
}

void BuildingEffects::Upgrade() {
    Play(upgradeFxPrefab, upgradeFxHolder, upgrade);
}
