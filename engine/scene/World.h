#pragma once

#include <functional>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/scene/GameObject.h"

namespace Engine {

class ComponentRegistry;
class TemplateLibrary;
class AssetStore;
class SceneManager;
class Template;

// Points in the frame where engine modules plug in their work (see Runtime for the frame order).
enum class FrameSlot {
    Input,        // before fixed steps
    PhysicsStep,  // in each fixed step, after FixedUpdate: physics step and trigger calls
    AfterFixed,   // in each fixed step, after the physics step
    Update,       // after every component's Update (path agents)
    Routines,     // routine resumption
    Tweens,       // tween advance
    Draw,         // after LateUpdate
    EndOfFrame,   // before the destroy queue is emptied
    Count
};

// The live set of objects: the active scene plus persistent objects, the lifecycle calls and the
// registries that scene files need. One world is current at a time.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();
    static void SetCurrent(World* world);

    // Objects made in code are active and awake at once.
    GameObject* CreateGameObject(const std::string& name, Transform* parent = nullptr);
    // Marks the object and its subtree destroyed now (disabled at once), frees them at the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DontDestroyOnLoad(GameObject* object);

    // Objects in scene order: roots in order, each subtree pre-order.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    GameObject* FindGameObject(const std::string& name) const;
    const std::vector<GameObject*>& roots() const { return _roots; }

    // Instantiates a template; Awake/OnEnable run before it returns.
    GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& tmpl, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

    ComponentRegistry& registry() { return *_registry; }
    TemplateLibrary& templates() { return *_templates; }
    AssetStore& assets() { return *_assets; }
    SceneManager& scenes() { return *_scenes; }
    void SetContentDirectory(const std::string& dir);
    const std::string& contentDirectory() const { return _contentDir; }

    // Per-world state of an engine module (physics world, tween manager...), made on first use as
    // T(World&); a module installs its frame hooks in its constructor. Freed after every object.
    template <class T>
    T& GetOrAddService();
    template <class T>
    T* FindService() const;

    int AddHook(FrameSlot slot, std::function<void()> hook);
    void RemoveHook(int id);
    void RunHooks(FrameSlot slot);

    // Lifecycle passes, called by the frame loop.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroyed();
    void SendApplicationFocus(bool hasFocus);
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // Hands over the transforms whose watch (Transform::WatchChanges) fired since the last call, each
    // once, in the order they changed; freed ones are left out.
    void TakeChangedTransforms(std::vector<Transform*>& out);
    // Grows whenever any transform gets a new parent.
    uint64_t hierarchyChanges() const { return _hierarchyChanges; }

    // Destroys every object that is not persistent (nor kept), at once: scene replacement.
    void DestroySceneObjects(const std::vector<GameObject*>& keep = {});
    size_t objectCount() const { return _objects.size(); }

    // Runs a callback, logging an exception that escapes it; returns false when one did.
    template <class F>
    static bool Guard(const char* what, F&& call);
    static void LogException(const char* what, const char* message);

    // Raised after a scene became the active one (name).
    Event<const std::string&> sceneActivated;

    // Loader entry points.
    GameObject* CreateUnawake(const std::string& name, Transform* parent, const std::string& id);
    Component* AddComponentUnawake(GameObject& object, std::unique_ptr<Component> component,
                                   const std::string& typeName, int executionOrder);
    static void SetActiveUnawake(GameObject& object, bool active) { object._activeSelf = active; }
    static void SetEnabledUnawake(Component& component, bool enabled) { component._enabled = enabled; }
    // Frees an object the loader made that never woke.
    void FreeUnawake(GameObject* object);
    // Runs Awake and OnEnable for the given objects' components in order (execution order first).
    void WakeObjects(const std::vector<GameObject*>& objects);

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    void Register(Component* component);
    void RefreshComponent(Component* component);
    void RefreshSubtree(GameObject* object);
    void Disable(Component* component);
    void MarkSubtreeDestroyed(GameObject* object);
    void CallOnDestroy(GameObject* object);
    void FreeObject(GameObject* object);
    template <class F>
    void ForEachLive(F&& call);
    template <class T, class F>
    void Visit(bool includeInactive, F& visit) const;

    std::map<std::type_index, std::shared_ptr<void>> _services;
    std::vector<std::type_index> _serviceOrder;
    std::unordered_map<GameObject*, std::unique_ptr<GameObject>> _objects;
    std::vector<GameObject*> _roots;
    std::vector<Transform*> _changedTransforms;
    uint64_t _hierarchyChanges = 0;
    std::map<int, std::vector<Component*>> _byOrder;
    std::vector<Component*> _pendingStart;
    std::vector<GameObject*> _destroyedObjects;
    std::vector<Component*> _destroyedComponents;
    std::map<int, std::pair<FrameSlot, std::function<void()>>> _hooks;
    int _nextHookId = 1;
    std::unique_ptr<ComponentRegistry> _registry;
    std::unique_ptr<TemplateLibrary> _templates;
    std::unique_ptr<AssetStore> _assets;
    std::unique_ptr<SceneManager> _scenes;
    std::string _contentDir = "content";
    bool _inStartPass = false;
};

template <class F>
bool World::Guard(const char* what, F&& call) {
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        LogException(what, e.what());
    } catch (...) {
        LogException(what, "unknown exception");
    }
    return false;
}

template <class T>
T& World::GetOrAddService() {
    auto key = std::type_index(typeid(T));
    auto it = _services.find(key);
    if (it != _services.end()) return *static_cast<T*>(it->second.get());
    auto service = std::make_shared<T>(*this);
    _services[key] = service;
    _serviceOrder.push_back(key);
    return *service;
}

template <class T>
T* World::FindService() const {
    auto it = _services.find(std::type_index(typeid(T)));
    return it == _services.end() ? nullptr : static_cast<T*>(it->second.get());
}

template <class T, class F>
void World::Visit(bool includeInactive, F& visit) const {
    for (GameObject* root : _roots) {
        if (!root->VisitSubtree<T>(includeInactive, visit)) return;
    }
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    auto visit = [&](T* t) {
        found = t;
        return false;
    };
    Visit<T>(includeInactive, visit);
    return found;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    auto visit = [&](T* t) {
        out.push_back(t);
        return true;
    };
    Visit<T>(includeInactive, visit);
    return out;
}

}  // namespace Engine
