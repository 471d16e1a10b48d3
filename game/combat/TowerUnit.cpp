/*
 * Gives a building its stages of damage and its fall. Each health change shows the stage object
 * that fits the health lost and may start a short blink. When the tower is killed, its collider
 * and navigation obstacle are removed, the navigation graphs are updated over the freed area, and
 * the linked units are killed with it. Setup clears the fallen mark, so a tower set up again can
 * fall again.
 */
#include "game/combat/TowerUnit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Color.h"
#include "engine/core/Random.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/Collider.h"
#include "engine/scene/World.h"
#include "engine/time/Tweens.h"
#include "game/foundation/core/The.h"
#include "game/ui/WorldText.h"

void TowerUnit::Init() {
    std::shared_ptr<StrategyManager::Team> record = The::Strategy ? The::Strategy->GetTeam(team) : nullptr;
    Setup(std::move(record), data, StrategyManager::Orders::Defend);
}

void TowerUnit::Setup(std::shared_ptr<StrategyManager::Team> teamRecord, Engine::AssetRef<UnitData> unitData,
                      StrategyManager::Orders orders) {
    Unit::Setup(std::move(teamRecord), std::move(unitData), orders);
    _fallen = false;
    SetupHealthBar();
    UpdateVisualStage(false);
}

void TowerUnit::ModifyHealth(float value) {
    // Remembered so that the change can be judged by its result: healing, or a hit that takes no
    // health, starts no blink.
    const int32_t before = Health();
    Unit::ModifyHealth(value);
    UpdateVisualStage(true);
    // The stage follows each change, but blinks keep a minimum distance in time, counted by
    // GameUpdate, so rapid hits share one.
    if (Health() < before && _secondsSinceLastDamage >= _blikMinInterval) {
        _secondsSinceLastDamage = 0.0f;
        DamageBlik();
    }
}

void TowerUnit::DamageBlik() {
    if (!blikMat) return;
    blikMat->SetFloat(BlikProperty, BlikValue);
    // Real time: the blink ends also while the game is paused. The material outlives the tower.
    std::shared_ptr<Engine::Material> material = blikMat;
    Engine::Tweens::DelayedCall(
        BlikSeconds, [material] { material->SetFloat(BlikProperty, 0.0f); }, true);
}

int32_t TowerUnit::VisualStageFor(bool includeLast) {
    const int32_t n = static_cast<int32_t>(visualStages.size());
    // Tells UpdateVisualStage that there is nothing to show.
    if (n == 0) return -1;
    const double maxHealth = static_cast<double>(GetFinalStatValue(EffectType::MaxHealth));
    // In double and as (max - health) * (n - 1) / max, so that exactly 2/3 and 1/3 of the maximum
    // fall on the next stage as they should.
    double s = static_cast<double>(n - 1);
    if (maxHealth > 0.0)
        s = std::floor((maxHealth - static_cast<double>(Health())) * static_cast<double>(n - 1) / maxHealth);
    // Health is clamped to the rounded maximum, so it may stand a little above a fractional one.
    int32_t stage = static_cast<int32_t>(std::clamp(s, 0.0, static_cast<double>(n - 1)));
    // Caps the result at the last stage but one. With a single stage n - 2 would be -1, so the
    // inner maximum keeps index 0.
    if (!includeLast) stage = std::min(stage, std::max(n - 2, 0));
    return stage;
}

void TowerUnit::UpdateVisualStage(bool includeLast) {
    const int32_t stage = VisualStageFor(includeLast);
    if (stage >= 0) ShowOnlyStage(stage);
}

void TowerUnit::ShowOnlyStage(int32_t index) {
    for (size_t i = 0; i < visualStages.size(); ++i) {
        if (Engine::GameObject* stage = visualStages[i].Get())
            stage->SetActive(static_cast<int32_t>(i) == index);
    }
}

void TowerUnit::OnKilled() {
    // Linked towers may name each other or themselves: the fall is handled once.
    if (_fallen) return;
    // Set before the linked units are killed, because their fall can lead back to this tower.
    _fallen = true;
    Unit::OnKilled();

    Engine::World& w = world();
    Engine::Collider* collider = GetComponent<Engine::Collider>();
    if (!collider) collider = GetComponentInChildren<Engine::Collider>(true);
    Engine::NavObstacle* obstacle = GetComponentInChildren<Engine::NavObstacle>(true);
    bool opened = false;
    Engine::Bounds area;
    if (collider) {
        // The bounds are read before the collider is destroyed, as they are needed afterwards for
        // the graph update.
        area = collider->bounds();
        opened = true;
        w.Destroy(collider);
    }
    if (obstacle) {
        // The obstacle's bounds are used only when there was no collider; otherwise the collider's
        // area stands.
        if (!opened) area = obstacle->worldBounds();
        opened = true;
        w.Destroy(obstacle);
    }
    if (opened) {
        // Requested once, after both have been given up for destruction, and skipped when neither
        // was there, as the tower then blocked nothing.
        if (Engine::NavWorld* nav = w.FindService<Engine::NavWorld>()) nav->UpdateGraphs(area);
    }

    // Copied: a linked unit's fall may touch this list.
    const std::vector<Engine::Ref<Unit>> linked = killOnThisDestroyed;
    for (const Engine::Ref<Unit>& ref : linked) {
        Unit* unit = ref.Get();
        if (unit && unit != this) unit->ForceKill();
    }
    if (destroySound) destroySound->Play3D(transform().position(), 1.0f);
}

void TowerUnit::ForceKill() {
    // A tower that is already down is left alone, so a repeated kill does not run the base class's
    // kill again.
    if (!IsAvailable()) return;
    Unit::ForceKill();
    UpdateVisualStage(true);
}

float TowerUnit::GetRadius() {
    // Adds a margin of 1 to the data's radius: 2.5 gives 3.5, and a tower without data still has
    // 1.
    return (Data() ? Data()->sizeRadius : 0.0f) + 1.0f;
}

int32_t TowerUnit::GetPriority() {
    return priority;
}

Engine::Vector3 TowerUnit::GetHealthBarPosition() {
    return transform().position() + Engine::Vector3::up() * healthBarYOffset;
}

void TowerUnit::GameUpdate(float deltaTime) {
    Unit::GameUpdate(deltaTime);
    _secondsSinceLastDamage += deltaTime;
}

void TowerUnit::DisplayDamageNumbers(int32_t damageTaken) {
    // The number appears 3.5 above the root, shifted sideways by up to 0.5 either way, so numbers
    // from quick hits seldom lie exactly on each other.
    const Engine::Vector3 position = GetPosition(CharacterBody::Bone::Root) + Engine::Vector3::up() * 3.5f +
                                     Engine::Vector3::right() * Engine::Random::Range(-0.5f, 0.5f);
    WorldText::Spawn(std::to_string(damageTaken), position, Engine::Color::white(), 7.0f, std::string(),
                     false);
}
