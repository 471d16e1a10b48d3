#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"

#include <functional>
#include <map>
#include <memory>

class GenericPool;
template <class T> class Pool;

// Reused copies of often spawned templates. Pools live for the whole run; parked copies live under
// one holder object per scene.
class PoolManager {
public:
    // One pool per template, made by its first spawn.
    static std::map<const Engine::Template*, std::unique_ptr<GenericPool>> pools;
    static Engine::Ref<Engine::Transform> poolHolder;

    // A new "[PoolHolder]" in the current scene.
    static void Initialize();

    // An active copy, still under the holder: the caller places it. Null for an empty template or
    // when the template's pool was made for another type.
    template <class T>
    static T* Spawn(const Engine::TemplateRef& prefab, int sizeInitial = 1, int sizeIncreaseStep = 1);
    // A delay is counted in scaled game time.
    template <class T>
    static void ReturnObjectToPool(const Engine::TemplateRef& prefab, T* poolObject, float delay);
    template <class T> static void Return(const Engine::TemplateRef& prefab, T* poolObject);

    template <class T> static Pool<T>* GetPool(const Engine::TemplateRef& prefab);
    static void ResetPool(const Engine::TemplateRef& prefab);
    static void CleanPool(const Engine::TemplateRef& prefab);
    static void ResetPools();
    static void CleanPools();

    static void ResetForTests();

private:
    // Runs after `delay` seconds of scaled game time.
    static void After(float delay, std::function<void()> call);
};

#include "game/foundation/core/Pool.h"

template <class T>
T* PoolManager::Spawn(const Engine::TemplateRef& prefab, int sizeInitial, int sizeIncreaseStep) {
    if (!prefab) return nullptr;
    auto it = pools.find(prefab.get());
    if (it == pools.end()) {
        auto pool = std::make_unique<Pool<T>>(prefab);
        pool->AddCopies(sizeInitial);
        it = pools.emplace(prefab.get(), std::move(pool)).first;
    }
    auto* pool = dynamic_cast<Pool<T>*>(it->second.get());
    return pool ? pool->Get(sizeIncreaseStep) : nullptr;
}

template <class T>
void PoolManager::ReturnObjectToPool(const Engine::TemplateRef& prefab, T* poolObject, float delay) {
    if (delay == 0.0f) {
        Return(prefab, poolObject);
        return;
    }
    // The copy may be gone by then: the weak reference reads as empty and the return is skipped.
    Engine::Ref<T> later(poolObject);
    After(delay, [prefab, later] { Return(prefab, later.Get()); });
}

template <class T> void PoolManager::Return(const Engine::TemplateRef& prefab, T* poolObject) {
    if (!prefab || !poolObject || !poolObject->IsAlive()) return;
    if (auto* pool = GetPool<T>(prefab)) pool->ReturnObject(poolObject);
}

template <class T> Pool<T>* PoolManager::GetPool(const Engine::TemplateRef& prefab) {
    if (!prefab) return nullptr;
    auto it = pools.find(prefab.get());
    return it == pools.end() ? nullptr : dynamic_cast<Pool<T>*>(it->second.get());
}
