/*
 * Turns a JSON array of object descriptions into game objects in a World and stops at the first
 * mistake in the data. Build drives a Builder, which makes each object, then its components, then
 * its children, so a parent exists before anything is attached to it. The World and the
 * LoadContext are shared by the whole run: the context collects objects by path while the tree
 * grows, and its fixups run once the last object is made. Scopes tell the context which key or
 * index is being read when a failure is raised.
 */
#include "engine/scene/SceneLoader.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTraits.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/World.h"

namespace Engine {

namespace {

// CheckKeys rejects whatever is not listed here, so a member newly read in BuildObject must be
// added too, or files that use it stop loading.
const char* const kObjectKeys[] = {"id", "name", "active", "layer", "transform", "components", "children"};
const char* const kComponentKeys[] = {"type", "id", "enabled", "fields"};

// N is deduced from the array passed in, so a key list can grow without a length kept beside it.
// The match is exact: "Name" fails where "name" passes.
template <size_t N>
void CheckKeys(const nlohmann::json& j, const char* const (&allowed)[N], LoadContext& ctx) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* key : allowed) known = known || it.key() == key;
        if (!known) {
            LoadContext::Scope scope(ctx, it.key());
            ctx.Fail("unknown member \"" + it.key() + "\"");
        }
    }
}

class Builder {
public:
    Builder(World& world, LoadContext& ctx) : _world(world), _ctx(ctx) {}

    GameObject* BuildObject(const nlohmann::json& j, Transform* parent, const std::string& parentPath) {
        if (!j.is_object()) _ctx.Fail("expected an object");
        CheckKeys(j, kObjectKeys, _ctx);
        std::string name = "GameObject", id;
        ReadMember(j, "name", name, _ctx);
        ReadMember(j, "id", id, _ctx);
        GameObject* object = _world.CreateUnawake(name, parent, id);
        // Listed as soon as it exists, so an error further down in its own tree still frees it.
        // Children are left out because World::FreeUnawake frees a root with everything below it.
        if (!parent) _made.push_back(object);
        // An id takes the place of the name in the path. Under "Car", an object named "Wheel" gets
        // "Car/Wheel", or "Car/w1" when its id is "w1". Two siblings named "Wheel" without ids
        // therefore collide and fail, while different ids let them share a name.
        std::string key = id.empty() ? name : id;
        std::string path = parentPath.empty() ? key : parentPath + "/" + key;
        if (_ctx.FindObject(path)) {
            LoadContext::Scope scope(_ctx, id.empty() ? "name" : "id");
            _ctx.Fail("two objects share the path \"" + path + "\"");
        }
        _ctx.AddObject(path, object);

        bool active = true;
        ReadMember(j, "active", active, _ctx);
        World::SetActiveUnawake(*object, active);
        int layer = 0;
        ReadMember(j, "layer", layer, _ctx);
        if (layer < 0 || layer > 31) {
            LoadContext::Scope scope(_ctx, "layer");
            _ctx.Fail("layer must be 0 to 31");
        }
        object->SetLayer(layer);
        if (j.contains("transform")) {
            LoadContext::Scope scope(_ctx, "transform");
            const auto& t = j["transform"];
            if (!t.is_object()) _ctx.Fail("expected an object");
            for (auto it = t.begin(); it != t.end(); ++it) {
                if (it.key() != "position" && it.key() != "rotation" && it.key() != "scale") {
                    LoadContext::Scope inner(_ctx, it.key());
                    _ctx.Fail("unknown member \"" + it.key() + "\"");
                }
            }
            // Scale starts at one, so a transform that gives only a position leaves its object at
            // full size.
            Vector3 position, scale = Vector3::one();
            Quaternion rotation;
            ReadMember(t, "position", position, _ctx);
            ReadMember(t, "rotation", rotation, _ctx);
            ReadMember(t, "scale", scale, _ctx);
            object->transform().SetLocalPosition(position);
            object->transform().SetLocalRotation(rotation);
            object->transform().SetLocalScale(scale);
        }
        if (j.contains("components")) {
            LoadContext::Scope scope(_ctx, "components");
            const auto& list = j["components"];
            if (!list.is_array()) _ctx.Fail("expected an array");
            for (size_t i = 0; i < list.size(); ++i) {
                LoadContext::Scope item(_ctx, i);
                BuildComponent(list[i], *object);
            }
        }
        if (j.contains("children")) {
            LoadContext::Scope scope(_ctx, "children");
            const auto& list = j["children"];
            if (!list.is_array()) _ctx.Fail("expected an array");
            for (size_t i = 0; i < list.size(); ++i) {
                LoadContext::Scope item(_ctx, i);
                BuildObject(list[i], &object->transform(), path);
            }
        }
        return object;
    }

    void BuildComponent(const nlohmann::json& j, GameObject& object) {
        if (!j.is_object()) _ctx.Fail("expected an object");
        CheckKeys(j, kComponentKeys, _ctx);
        std::string type;
        ReadMember(j, "type", type, _ctx, true);
        const ComponentRegistry::Entry* entry = _world.registry().Find(type);
        if (!entry) {
            LoadContext::Scope scope(_ctx, "type");
            // Fail has to leave the function here, since entry is dereferenced right after.
            _ctx.Fail("unknown component type \"" + type + "\"");
        }
        // Attached before its fields are read, but the component gets no callbacks until
        // World::WakeObjects, so Awake finds the fields already set.
        Component* c = _world.AddComponentUnawake(object, entry->create(), entry->name, entry->executionOrder);
        bool enabled = true;
        ReadMember(j, "enabled", enabled, _ctx);
        World::SetEnabledUnawake(*c, enabled);
        if (!j.contains("fields")) return;
        LoadContext::Scope scope(_ctx, "fields");
        const auto& fields = j["fields"];
        if (!fields.is_object()) _ctx.Fail("expected an object");
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            LoadContext::Scope field(_ctx, it.key());
            auto binder = entry->fields.find(it.key());
            if (binder == entry->fields.end()) _ctx.Fail("unknown field \"" + it.key() + "\" of " + type);
            binder->second(*c, it.value(), _ctx);
        }
    }

    // Top-level objects in file order. Build returns this list or, on an error, frees what is in
    // it.
    std::vector<GameObject*> _made;

private:
    World& _world;
    LoadContext& _ctx;
};

}  // namespace

std::vector<GameObject*> SceneLoader::Build(World& world, const nlohmann::json& objects, const std::string& file,
                                            Transform* parent) {
    LoadContext ctx(world, file);
    Builder builder(world, ctx);
    try {
        if (!objects.is_array()) ctx.Fail("expected an array of objects");
        for (size_t i = 0; i < objects.size(); ++i) {
            LoadContext::Scope scope(ctx, "objects");
            LoadContext::Scope item(ctx, i);
            // Paths start empty even under a given parent, so they depend on the file alone and
            // not on where the tree is put.
            GameObject* made = builder.BuildObject(objects[i], parent, "");
            if (parent) builder._made.push_back(made);
        }
        // Inside the try block, so a fixup that fails is cleaned up like a malformed member.
        ctx.RunFixups();
    } catch (...) {
        for (GameObject* o : builder._made) world.FreeUnawake(o);
        throw;
    }
    return builder._made;
}

}  // namespace Engine
