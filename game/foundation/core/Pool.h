#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/foundation/core/IPoolable.h"
#include "game/foundation/core/PoolManager.h"

#include <algorithm>
#include <type_traits>
#include <vector>

// The untyped face of a pool, so the manager can walk all of them.
class GenericPool {
public:
    virtual ~GenericPool() = default;
    // Parks every handed-out copy.
    virtual void ResetPool() = 0;
    // Drops parked copies that are gone and destroys the expired ones.
    virtual void CleanPool() = 0;
};

// The copies of one template. T is GameObject or a component on the template's root.
template <class T> class Pool : public GenericPool {
public:
    // Seconds of game time a parked copy stays before a clean may destroy it.
    static constexpr float DESTROY_DELAY = 20.0f;

    struct Parked {
        Engine::Ref<T> copy;
        float expiry = 0.0f;
    };

    explicit Pool(Engine::TemplateRef prefab) : prefab(std::move(prefab)) {}

    Engine::TemplateRef prefab;
    std::vector<Engine::Ref<T>> activeObjects;
    std::vector<Parked> inactiveObjects;

    // The last parked copy, activated.
    T* Get(int sizeIncreaseStep) {
        // A parked copy destroyed meanwhile would be handed out dead.
        std::erase_if(inactiveObjects, [](const Parked& p) { return !p.copy; });
        if (inactiveObjects.empty()) AddCopies(std::max(1, sizeIncreaseStep));
        if (inactiveObjects.empty()) return nullptr;
        T* copy = inactiveObjects.back().copy.Get();
        inactiveObjects.pop_back();
        ObjectOf(*copy).SetActive(true);
        activeObjects.emplace_back(copy);
        if (auto* poolable = ObjectOf(*copy).template GetComponent<IPoolable>()) poolable->OnSpawn();
        return copy;
    }

    void AddCopies(int count) {
        for (int i = 0; i < count; ++i) {
            Engine::GameObject* object =
                Engine::World::Current().Instantiate(*prefab, PoolManager::poolHolder.Get());
            T* copy = CopyOf(*object);
            if (!copy) {
                // The template lacks the pooled type; a copy without it is of no use.
                Engine::World::Current().Destroy(object);
                return;
            }
            object->SetActive(false);
            inactiveObjects.push_back({Engine::Ref<T>(copy), Engine::Time::time() + DESTROY_DELAY});
        }
    }

    void ReturnObject(T* poolObject) {
        auto it = std::find_if(activeObjects.rbegin(), activeObjects.rend(),
                               [poolObject](const Engine::Ref<T>& r) { return r.Get() == poolObject; });
        if (it == activeObjects.rend()) return;
        activeObjects.erase(std::next(it).base());
        Park(poolObject);
    }

    void ResetPool() override {
        while (!activeObjects.empty()) {
            T* copy = activeObjects.back().Get();
            activeObjects.pop_back();
            if (copy) Park(copy);
        }
    }

    void CleanPool() override {
        float now = Engine::Time::time();
        for (size_t i = inactiveObjects.size(); i-- > 0;) {
            T* copy = inactiveObjects[i].copy.Get();
            if (!copy) {
                inactiveObjects.erase(inactiveObjects.begin() + static_cast<std::ptrdiff_t>(i));
            } else if (inactiveObjects[i].expiry < now) {
                inactiveObjects.erase(inactiveObjects.begin() + static_cast<std::ptrdiff_t>(i));
                Engine::World::Current().Destroy(&ObjectOf(*copy));
            }
        }
    }

private:
    static Engine::GameObject& ObjectOf(T& copy) {
        if constexpr (std::is_same_v<T, Engine::GameObject>) {
            return copy;
        } else {
            return copy.gameObject();
        }
    }
    static T* CopyOf(Engine::GameObject& object) {
        if constexpr (std::is_same_v<T, Engine::GameObject>) {
            return &object;
        } else {
            return object.GetComponent<T>();
        }
    }

    void Park(T* copy) {
        inactiveObjects.push_back({Engine::Ref<T>(copy), Engine::Time::time() + DESTROY_DELAY});
        Engine::GameObject& object = ObjectOf(*copy);
        if (auto* holder = PoolManager::poolHolder.Get()) object.transform().SetParent(holder);
        object.SetActive(false);
        if (auto* poolable = object.template GetComponent<IPoolable>()) poolable->OnReturn();
    }
};
