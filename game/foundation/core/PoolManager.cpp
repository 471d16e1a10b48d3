/*
 * Keeps the pools in one map keyed by template address and passes resets and cleans on to one pool
 * or to all of them. Pools stay across scenes, while Initialize replaces the holder under which
 * new and parked copies are placed.
 */
#include "game/foundation/core/PoolManager.h"

#include "engine/scene/World.h"
#include "engine/time/Tweens.h"

std::map<const Engine::Template*, std::unique_ptr<GenericPool>> PoolManager::pools;
Engine::Ref<Engine::Transform> PoolManager::poolHolder;

void PoolManager::Initialize() {
    poolHolder = &Engine::World::Current().CreateGameObject("[PoolHolder]")->transform();
}

void PoolManager::After(float delay, std::function<void()> call) {
    // A delayed call of the tweens: it stands still while the time scale is 0.
    Engine::Tweens::DelayedCall(delay, std::move(call));
}

void PoolManager::ResetPool(const Engine::TemplateRef& prefab) {
    if (!prefab) return;
    // A template that was never spawned has no pool, and the call then does nothing.
    auto it = pools.find(prefab.get());
    if (it != pools.end()) it->second->ResetPool();
}

void PoolManager::CleanPool(const Engine::TemplateRef& prefab) {
    if (!prefab) return;
    auto it = pools.find(prefab.get());
    if (it != pools.end()) it->second->CleanPool();
}

void PoolManager::ResetPools() {
    for (auto& [key, pool] : pools) pool->ResetPool();
}

void PoolManager::CleanPools() {
    for (auto& [key, pool] : pools) pool->CleanPool();
}

void PoolManager::ResetForTests() {
    // This drops the pools' references only; copies still in a world are not destroyed here.
    pools.clear();
    poolHolder = nullptr;
}
