#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine {

class World;
class GameObject;
class Transform;

// Builds objects from the scene/template JSON shape:
//   { "id", "name", "active", "layer", "transform": { "position", "rotation", "scale" },
//     "components": [ { "type", "id", "enabled", "fields": { ... } } ], "children": [ ... ] }
// Objects and components are made first, references resolve in a second pass. Nothing is woken;
// the caller runs World::WakeObjects. On any error every object made is freed and LoadError thrown.
class SceneLoader {
public:
    static std::vector<GameObject*> Build(World& world, const nlohmann::json& objects, const std::string& file,
                                          Transform* parent = nullptr);
};

}  // namespace Engine
