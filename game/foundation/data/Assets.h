#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/AssetStore.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/time/Awaitables.h"
#include "engine/time/Task.h"
#include "game/foundation/data/AssetLoadQueue.h"
#include "game/foundation/data/AssetReference.h"

enum class AsyncOperationStatus { None = 0, Succeeded = 1, Failed = 2 };

// What an awaited load gives: the asset, or none with status Failed.
template <class T> struct AssetLoadResult {
    std::shared_ptr<const T> asset;
    AsyncOperationStatus status = AsyncOperationStatus::None;
};

// One load of one reference.
template <class T> struct AssetLoadHandle {
    AssetReference reference;
    bool isDone = false;
    AsyncOperationStatus status = AsyncOperationStatus::None;
    std::shared_ptr<const T> result;
    // Set by Unload while the load runs: the asset is dropped as soon as it arrives.
    bool releaseOnLoad = false;
    // Whether Assets<T> still listens for the completion.
    bool reportCompletion = true;
    Engine::Task<AssetLoadResult<T>> task;
};

// Loads assets by reference once per run and hands them to awaiting tasks and callbacks. T is
// Engine::Template (level templates) or a data asset type of the store.
template <class T> class Assets {
public:
    using Handle = AssetLoadHandle<T>;
    using Callback = std::shared_ptr<const std::function<void(std::shared_ptr<const T>)>>;

    static Callback MakeCallback(std::function<void(std::shared_ptr<const T>)> call) {
        return std::make_shared<const std::function<void(std::shared_ptr<const T>)>>(std::move(call));
    }

    static inline std::map<AssetReference, std::shared_ptr<Handle>> handles;
    static inline std::map<const Handle*, std::vector<Callback>> callbacks;

    // Reads one asset from the content of the current world; throws Engine::LoadError.
    static std::shared_ptr<const T> LoadFromContent(const std::string& id) {
        Engine::World& world = Engine::World::Current();
        if constexpr (std::is_same_v<T, Engine::Template>) {
            return world.templates().Get(id);
        } else {
            return world.assets().template Get<T>(id);
        }
    }

    // The load in use; tests replace it.
    static inline std::function<std::shared_ptr<const T>(const std::string& id)> loader = LoadFromContent;

    static Engine::Task<AssetLoadResult<T>> LoadAsync(const AssetReference& assetRef,
                                                      Callback callback = nullptr) {
        auto cached = handles.find(assetRef);
        if (cached != handles.end()) {
            Handle& handle = *cached->second;
            if (callback) {
                if (handle.isDone) {
                    (*callback)(handle.result);
                } else {
                    callbacks[&handle].push_back(std::move(callback));
                }
            }
            return handle.task;
        }
        std::shared_ptr<Handle> handle = OwnLoad(assetRef);
        handles[assetRef] = handle;
        if (callback) callbacks[handle.get()] = {std::move(callback)};
        handle->reportCompletion = true;
        return handle->task;
    }

    // The assets in the order of the references; failed ones are empty.
    static Engine::Task<std::vector<std::shared_ptr<const T>>>
    LoadAsync(std::vector<AssetReference> assetReferences) {
        std::vector<Engine::Task<AssetLoadResult<T>>> tasks;
        for (const auto& reference : assetReferences) tasks.push_back(LoadAsync(reference));
        return AwaitAll(std::move(tasks));
    }

    static void Unload(const AssetReference& assetRef) {
        auto cached = handles.find(assetRef);
        if (cached == handles.end()) return;
        std::shared_ptr<Handle> handle = cached->second;
        handles.erase(cached);
        callbacks.erase(handle.get());
        handle->reportCompletion = false;
        if (handle->isDone) {
            Release(*handle);
        } else {
            handle->releaseOnLoad = true;
        }
    }

    static void RemoveCallback(const AssetReference& assetRef, const Callback& callback) {
        auto cached = handles.find(assetRef);
        if (cached == handles.end()) return;
        auto list = callbacks.find(cached->second.get());
        if (list == callbacks.end()) return;
        auto& entries = list->second;
        entries.erase(std::remove(entries.begin(), entries.end(), callback), entries.end());
    }

    static void ResetForTests() {
        handles.clear();
        callbacks.clear();
        _ownLoads.clear();
        loader = LoadFromContent;
    }

private:
    // The reference's running or finished load when it has one (a scheduled release is called off),
    // else a new one.
    static std::shared_ptr<Handle> OwnLoad(const AssetReference& assetRef) {
        auto own = _ownLoads.find(assetRef);
        if (own != _ownLoads.end()) {
            own->second->releaseOnLoad = false;
            return own->second;
        }
        auto handle = std::make_shared<Handle>();
        handle->reference = assetRef;
        _ownLoads[assetRef] = handle;
        std::weak_ptr<Handle> weak = handle;
        AssetLoadQueue::Current().Enqueue([weak] {
            if (auto h = weak.lock()) Complete(h);
        });
        handle->task = AwaitHandle(weak);
        return handle;
    }

    static void Complete(const std::shared_ptr<Handle>& handle) {
        try {
            handle->result = loader(handle->reference.id);
            handle->status = handle->result ? AsyncOperationStatus::Succeeded : AsyncOperationStatus::Failed;
            if (!handle->result)
                Engine::Log::Error("Assets", "Failed to load asset \"" + handle->reference.id + "\"");
        } catch (const std::exception& e) {
            handle->result.reset();
            handle->status = AsyncOperationStatus::Failed;
            Engine::Log::Error("Assets",
                               "Failed to load asset \"" + handle->reference.id + "\": " + e.what());
        }
        handle->isDone = true;
        if (handle->releaseOnLoad) {
            Release(*handle);
            return;
        }
        if (handle->reportCompletion) OnLoadingCompleted(*handle);
    }

    // A failed load calls nobody; the list stays registered.
    static void OnLoadingCompleted(const Handle& handle) {
        if (handle.status != AsyncOperationStatus::Succeeded) return;
        auto list = callbacks.find(&handle);
        if (list == callbacks.end()) return;
        // Copied: a callback may register or remove callbacks.
        std::vector<Callback> calls = list->second;
        for (const Callback& call : calls) (*call)(handle.result);
    }

    static void Release(Handle& handle) {
        handle.result.reset();
        handle.releaseOnLoad = false;
        _ownLoads.erase(handle.reference);
    }

    // Weak, so that a handle and its own task do not keep each other alive.
    static Engine::Task<AssetLoadResult<T>> AwaitHandle(std::weak_ptr<Handle> weak) {
        // A named awaiter: g++ 12 may destroy temporaries of a co_await expression twice.
        Engine::WaitUntil loaded([weak] {
            auto handle = weak.lock();
            return !handle || handle->isDone;
        });
        co_await loaded;
        auto handle = weak.lock();
        if (!handle) co_return AssetLoadResult<T>{nullptr, AsyncOperationStatus::Failed};
        co_return AssetLoadResult<T>{handle->result, handle->status};
    }

    static Engine::Task<std::vector<std::shared_ptr<const T>>>
    AwaitAll(std::vector<Engine::Task<AssetLoadResult<T>>> tasks) {
        std::vector<std::shared_ptr<const T>> assets;
        for (auto& task : tasks) {
            AssetLoadResult<T> loaded = co_await task;
            assets.push_back(loaded.asset);
        }
        co_return assets;
    }

    static inline std::map<AssetReference, std::shared_ptr<Handle>> _ownLoads;
};
