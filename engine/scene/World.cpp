/*
 * Owns the game objects and drives their components through Awake, OnEnable, Start, the updates,
 * OnDisable and OnDestroy. Objects are first created without callbacks and then woken, which lets
 * the scene loader finish a whole tree before its components run. Destroying happens in two steps:
 * Destroy disables and marks, and FlushDestroyed later calls OnDestroy and releases the memory, so
 * pointers held during a pass stay readable. The flags _awoken, _enableCalled, _started and
 * _destroyCalled on each component record which callbacks it has had, and the passes here rely on
 * them.
 */
#include "engine/scene/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/AssetStore.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"

namespace Engine {

namespace {
// The first world made claims this; a later one becomes current only through SetCurrent or while
// it is being torn down.
World* currentWorld = nullptr;

// Appends parents before their children and does not clear the list first, so several trees can be
// gathered into one.
void CollectSubtree(GameObject* object, std::vector<GameObject*>& out) {
    out.push_back(object);
    for (size_t i = 0; i < object->ChildCount(); ++i) CollectSubtree(object->ChildObject(i), out);
}
}  // namespace

World::World()
    : _registry(std::make_unique<ComponentRegistry>()),
      _templates(std::make_unique<TemplateLibrary>("content")),
      _assets(std::make_unique<AssetStore>(*this, "content")),
      _scenes(std::make_unique<SceneManager>(*this)) {
    if (!currentWorld) currentWorld = this;
}

World::~World() {
    // Like an app closing: every object, persistent ones too, is disabled and destroyed, so handlers
    // that components hung on static events are taken down before their memory goes.
    World* previous = currentWorld;
    // Handlers that ask for the current world during teardown must reach this one, even when
    // another is current.
    currentWorld = this;
    // Walks a copy, since OnDisable handlers may create or move root objects.
    for (GameObject* root : std::vector<GameObject*>(_roots)) Destroy(root);
    FlushDestroyed();
    currentWorld = previous == this ? nullptr : previous;
    _byOrder.clear();
    _pendingStart.clear();
    _roots.clear();
    _changedTransforms.clear();
    _objects.clear();
    // Services go last, newest first, while the hook table still exists.
    for (auto it = _serviceOrder.rbegin(); it != _serviceOrder.rend(); ++it) _services.erase(*it);
}

// Needs a current world to be set; CurrentOrNull is for callers that cannot be sure of one.
World& World::Current() { return *currentWorld; }
World* World::CurrentOrNull() { return currentWorld; }
void World::SetCurrent(World* world) { currentWorld = world; }

// Templates and assets keep their own copy of the directory and must be told. SceneManager asks
// the world for it at each load.
void World::SetContentDirectory(const std::string& dir) {
    _contentDir = dir;
    _templates->SetContentDirectory(dir);
    _assets->SetContentDirectory(dir);
}

void World::LogException(const char* what, const char* message) {
    Log::Exception("Engine", std::string(message), std::string("in ") + what);
}

// _objects owns the object and the object owns its components, the transform always first. Links
// to the parent are set directly instead of through SetParent, which would refresh the subtree and
// could run callbacks.
GameObject* World::CreateUnawake(const std::string& name, Transform* parent, const std::string& id) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this));
    GameObject* object = owned.get();
    object->name = name;
    object->_id = id;
    auto transform = std::make_unique<Transform>();
    transform->_gameObject = object;
    transform->_typeName = "Transform";
    // Marked as done because the transform is never passed to Register and so takes no part in
    // RunStarts or the update passes.
    transform->_awoken = true;
    transform->_started = true;
    object->_transform = transform.get();
    object->_components.push_back(std::move(transform));
    _objects.emplace(object, std::move(owned));
    if (parent) {
        object->_transform->_parent = parent;
        parent->_children.push_back(object->_transform);
    } else {
        _roots.push_back(object);
    }
    // A new object has not changed, whatever its parent did before.
    object->_transform->SetHasChanged(false);
    return object;
}

GameObject* World::CreateGameObject(const std::string& name, Transform* parent) {
    GameObject* object = CreateUnawake(name, parent, "");
    // The transform needs no lifecycle; nothing else to wake yet.
    return object;
}

// An empty type name or an order of 0 leaves the component's own value. The order must be final
// before Register, which files the component under it.
Component* World::AddComponentUnawake(GameObject& object, std::unique_ptr<Component> component,
                                      const std::string& typeName, int executionOrder) {
    Component* c = component.get();
    c->_gameObject = &object;
    if (!typeName.empty()) c->_typeName = typeName;
    if (executionOrder != 0) c->_executionOrder = executionOrder;
    object._components.push_back(std::move(component));
    Register(c);
    return c;
}

// The component stays in _byOrder until it is destroyed, but in _pendingStart only until its Start
// has run.
void World::Register(Component* c) {
    _byOrder[c->_executionOrder].push_back(c);
    _pendingStart.push_back(c);
}

// Brings callbacks in line with the current state, so it can be called again at no cost. Awake
// needs only an active object, even when the component itself is disabled. Each flag is set before
// its callback, so a nested refresh from inside the handler does not call it twice.
void World::RefreshComponent(Component* c) {
    if (!c->IsAlive()) return;
    GameObject& object = c->gameObject();
    if (object.activeInHierarchy() && !c->_awoken) {
        c->_awoken = true;
        Guard("Awake", [c] { c->Awake(); });
    }
    // Worked out after Awake, which may have destroyed or disabled the component or deactivated
    // its object.
    bool shouldRun = c->IsAlive() && c->_enabled && object.activeInHierarchy();
    if (shouldRun && !c->_enableCalled) {
        c->_enableCalled = true;
        Guard("OnEnable", [c] { c->OnEnable(); });
    } else if (!shouldRun && c->_enableCalled) {
        Disable(c);
    }
}

// Callers check _enableCalled first, which pairs each OnDisable with an earlier OnEnable.
void World::Disable(Component* c) {
    c->_enableCalled = false;
    ++c->_disableCount;
    Guard("OnDisable", [c] { c->OnDisable(); });
}

void World::RefreshSubtree(GameObject* object) {
    if (!object->IsAlive()) return;
    // Pooled objects come and go every frame: the copies of the lists walked here live on stacks
    // kept for the thread, a nested refresh's above its caller's, instead of in new vectors.
    thread_local std::vector<Component*> components;
    thread_local std::vector<Transform*> children;
    // If the caller's entries fill slots 0 to 2, this call uses 3 onwards and cuts back to 3 when
    // done. Access goes by index because a nested call may grow the vector and move its storage.
    const size_t firstComponent = components.size();
    for (auto& c : object->_components) components.push_back(c.get());
    const size_t endComponent = components.size();
    for (size_t i = firstComponent; i < endComponent; ++i) RefreshComponent(components[i]);
    components.resize(firstComponent);
    const size_t firstChild = children.size();
    // Copied after the components have run, so children they added or moved here are included.
    children.insert(children.end(), object->_transform->_children.begin(), object->_transform->_children.end());
    const size_t endChild = children.size();
    for (size_t i = firstChild; i < endChild; ++i) RefreshSubtree(&children[i]->gameObject());
    children.resize(firstChild);
}

void World::WakeObjects(const std::vector<GameObject*>& objects) {
    std::vector<GameObject*> all;
    for (GameObject* o : objects) CollectSubtree(o, all);
    std::vector<Component*> list;
    for (GameObject* o : all) {
        // What the loader placed is where the object starts, not a change.
        o->transform().SetHasChanged(false);
        for (auto& c : o->_components) list.push_back(c.get());
    }
    // Sorts the whole batch, not each object: orders 0, -10, 0 run as -10 first, then the two
    // zeros in tree order, parents before children. Each component gets Awake and OnEnable
    // together before the next one's turn.
    std::stable_sort(list.begin(), list.end(),
                     [](Component* a, Component* b) { return a->_executionOrder < b->_executionOrder; });
    for (Component* c : list) RefreshComponent(c);
}

// The whole subtree is disabled before anything is marked, so OnDisable handlers still find their
// neighbours alive. The memory stays until FlushDestroyed.
void World::Destroy(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    std::vector<GameObject*> all;
    CollectSubtree(object, all);
    for (GameObject* o : all) {
        for (auto& c : o->_components)
            if (c->_enableCalled) Disable(c.get());
    }
    // A handler above may have destroyed it already.
    if (!object->IsAlive()) return;
    // Collects the subtree afresh, since the handlers may have added or moved children.
    MarkSubtreeDestroyed(object);
    _destroyedObjects.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || !component->IsAlive()) return;
    if (dynamic_cast<Transform*>(component)) {
        Log::Warning("Engine", "a transform cannot be destroyed on its own; destroy its object");
        return;
    }
    if (component->_enableCalled) Disable(component);
    component->MarkDestroyed();
    _destroyedComponents.push_back(component);
}

void World::MarkSubtreeDestroyed(GameObject* object) {
    std::vector<GameObject*> all;
    CollectSubtree(object, all);
    for (GameObject* o : all) {
        for (auto& c : o->_components) c->MarkDestroyed();
        o->MarkDestroyed();
    }
}

// Components that never woke get no OnDestroy. The flag keeps it to one call when an object and
// its parent were both queued.
void World::CallOnDestroy(GameObject* object) {
    std::vector<GameObject*> all;
    CollectSubtree(object, all);
    for (GameObject* o : all) {
        for (auto& c : o->_components) {
            Component* p = c.get();
            if (p->_awoken && !p->_destroyCalled) {
                p->_destroyCalled = true;
                Guard("OnDestroy", [p] { p->OnDestroy(); });
            }
        }
    }
}

// Callers must first take the components out of _byOrder and _pendingStart, or those lists would
// keep pointers to freed memory.
void World::FreeObject(GameObject* object) {
    // A copy, because each child removes itself from the parent's list as it is freed.
    std::vector<Transform*> children = object->_transform->_children;
    for (Transform* child : children) FreeObject(&child->gameObject());
    Transform* parent = object->_transform->_parent;
    if (parent) {
        auto& siblings = parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), object->_transform), siblings.end());
    } else {
        _roots.erase(std::remove(_roots.begin(), _roots.end(), object), _roots.end());
    }
    // Keeps a freed transform from being handed out by TakeChangedTransforms; _listed spares the
    // search for the rest.
    if (object->_transform->_listed) std::erase(_changedTransforms, object->_transform);
    _objects.erase(object);
}

// Swapping passes the list on without copying and leaves the caller's old buffer for reuse.
// Clearing _listed lets a transform be listed again once it is watched anew.
void World::TakeChangedTransforms(std::vector<Transform*>& out) {
    out.clear();
    out.swap(_changedTransforms);
    for (Transform* t : out) t->_listed = false;
}

// Frees at once and without callbacks, for trees that were built but never woken. Marking them
// dead is what lets the two lists below drop their components.
void World::FreeUnawake(GameObject* object) {
    MarkSubtreeDestroyed(object);
    for (auto& [order, list] : _byOrder) std::erase_if(list, [](Component* c) { return !c->IsAlive(); });
    std::erase_if(_pendingStart, [](Component* c) { return !c->IsAlive(); });
    FreeObject(object);
}

// Repeats until nothing is queued, because OnDestroy handlers may destroy more. In each round all
// callbacks run before any memory goes, so handlers can still read the other objects being
// destroyed.
void World::FlushDestroyed() {
    while (!_destroyedObjects.empty() || !_destroyedComponents.empty()) {
        auto objects = std::move(_destroyedObjects);
        auto components = std::move(_destroyedComponents);
        _destroyedObjects.clear();
        _destroyedComponents.clear();
        for (Component* c : components) {
            if (c->_awoken && !c->_destroyCalled) {
                c->_destroyCalled = true;
                Guard("OnDestroy", [c] { c->OnDestroy(); });
            }
        }
        for (GameObject* o : objects) CallOnDestroy(o);
        // Drop dead entries while their memory is still there to be read.
        for (auto& [order, list] : _byOrder) std::erase_if(list, [](Component* c) { return !c->IsAlive(); });
        std::erase_if(_pendingStart, [](Component* c) { return !c->IsAlive(); });
        // Single components go before whole objects, since their owner is read here and may be
        // freed below.
        for (Component* c : components) {
            auto& owned = c->_gameObject->_components;
            std::erase_if(owned, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        for (GameObject* o : objects) {
            // An object queued on its own may already have been freed along with its parent.
            if (_objects.count(o)) FreeObject(o);
        }
    }
}

void World::DestroySceneObjects(const std::vector<GameObject*>& keep) {
    std::vector<GameObject*> roots = _roots;
    for (GameObject* root : roots) {
        if (root->_persistent) continue;
        if (std::find(keep.begin(), keep.end(), root) != keep.end()) continue;
        Destroy(root);
    }
    // Done at once, so the old scene is gone before SceneManager wakes the new one.
    FlushDestroyed();
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object;
    while (root->ParentObject()) root = root->ParentObject();
    // Only roots are checked when a scene is replaced, so the mark goes there and keeps the whole
    // tree, not just the object given.
    root->_persistent = true;
}

// Searches depth first in root order and returns the first match. An inactive object ends the
// search of its branch, as nothing below it can be active either.
GameObject* World::FindGameObject(const std::string& name) const {
    GameObject* found = nullptr;
    std::function<bool(GameObject*)> walk = [&](GameObject* o) {
        if (!o->IsAlive() || !o->activeInHierarchy()) return false;
        if (o->name == name) {
            found = o;
            return true;
        }
        for (size_t i = 0; i < o->ChildCount(); ++i)
            if (walk(o->ChildObject(i))) return true;
        return false;
    };
    for (GameObject* root : _roots)
        if (walk(root)) break;
    return found;
}

GameObject* World::Instantiate(const Template& tmpl, Transform* parent) {
    // Build takes a list, so the single root is wrapped in an array. The result then holds exactly
    // one object, which makes front() valid.
    std::vector<GameObject*> roots = SceneLoader::Build(*this, nlohmann::json::array({tmpl.root()}), tmpl.file(), parent);
    WakeObjects(roots);
    return roots.front();
}

GameObject* World::Instantiate(const Template& tmpl, Vector3 position, Quaternion rotation, Transform* parent) {
    std::vector<GameObject*> roots = SceneLoader::Build(*this, nlohmann::json::array({tmpl.root()}), tmpl.file(), parent);
    // Set before waking, so Awake already sees the final pose and WakeObjects clears the change
    // mark it leaves. Both values are in world space, also under a parent.
    roots.front()->transform().SetPositionAndRotation(position, rotation);
    WakeObjects(roots);
    return roots.front();
}

int World::AddHook(FrameSlot slot, std::function<void()> hook) {
    int id = _nextHookId++;
    _hooks[id] = {slot, std::move(hook)};
    return id;
}

void World::RemoveHook(int id) { _hooks.erase(id); }

void World::RunHooks(FrameSlot slot) {
    // Copies the hooks so that one may add or remove hooks while running; a hook removed during
    // the run is still called this time.
    std::vector<std::function<void()>> list;
    for (auto& [id, entry] : _hooks)
        if (entry.first == slot) list.push_back(entry.second);
    for (auto& hook : list) Guard("frame hook", hook);
}

// Starts what is enabled and leaves the rest pending, so a component disabled from the outset gets
// Start after it is first enabled. Components added by a Start handler wait for the next call.
void World::RunStarts() {
    if (_pendingStart.empty()) return;
    std::vector<Component*> batch = _pendingStart;
    std::stable_sort(batch.begin(), batch.end(),
                     [](Component* a, Component* b) { return a->_executionOrder < b->_executionOrder; });
    for (Component* c : batch) {
        if (!c->IsAlive() || c->_started || !c->_enableCalled) continue;
        c->_started = true;
        Guard("Start", [c] { c->Start(); });
    }
    // Dead entries are left for FlushDestroyed, which drops them before their memory is released.
    std::erase_if(_pendingStart, [](Component* c) { return c->IsAlive() && c->_started; });
}

// Requiring _started keeps Update from running before Start. Destroyed components need no test of
// their own, as Disable has cleared _enableCalled by then.
template <class F>
void World::ForEachLive(F&& call) {
    for (auto& [order, list] : _byOrder) {
        // Components added during this pass wait for the next frame.
        size_t count = list.size();
        // By index, because a handler that adds a component may make the list reallocate.
        for (size_t i = 0; i < count; ++i) {
            Component* c = list[i];
            if (c->_enableCalled && c->_started) call(c);
        }
    }
}

void World::RunFixedUpdate() {
    ForEachLive([](Component* c) { Guard("FixedUpdate", [c] { c->FixedUpdate(); }); });
}
void World::RunUpdate() {
    ForEachLive([](Component* c) { Guard("Update", [c] { c->Update(); }); });
}
void World::RunLateUpdate() {
    ForEachLive([](Component* c) { Guard("LateUpdate", [c] { c->LateUpdate(); }); });
}
// Like the update passes, the application messages reach only components that are enabled and
// started.
void World::SendApplicationFocus(bool hasFocus) {
    ForEachLive([hasFocus](Component* c) { Guard("OnApplicationFocus", [c, hasFocus] { c->OnApplicationFocus(hasFocus); }); });
}
void World::SendApplicationPause(bool paused) {
    ForEachLive([paused](Component* c) { Guard("OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); }); });
}
void World::SendApplicationQuit() {
    ForEachLive([](Component* c) { Guard("OnApplicationQuit", [c] { c->OnApplicationQuit(); }); });
}

}  // namespace Engine
