#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine {

class World;
class GameObject;
class Component;

// A content error; the message names the file and the JSON pointer.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// State of one file being read: where we are in it (for error messages), the objects it made by
// path, and the reference fixups that run once every object exists.
class LoadContext {
public:
    LoadContext(World& world, std::string file) : _world(world), _file(std::move(file)) {}

    World& world() const { return _world; }
    const std::string& file() const { return _file; }
    std::string pointer() const;

    [[noreturn]] void Fail(const std::string& message) const;

    // Enters a member or element for the length of a scope.
    class Scope {
    public:
        Scope(LoadContext& ctx, const std::string& segment) : _ctx(ctx) { _ctx._path.push_back(segment); }
        Scope(LoadContext& ctx, size_t index) : Scope(ctx, std::to_string(index)) {}
        ~Scope() { _ctx._path.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LoadContext& _ctx;
    };

    // Runs after every object of the file exists; errors keep the pointer they were deferred at.
    void Defer(std::function<void()> fixup);
    void RunFixups();

    void AddObject(const std::string& path, GameObject* object) { _objects[path] = object; }
    // A slash-separated path of object ids (or names) from the file's roots.
    GameObject* FindObject(const std::string& path) const;
    const std::map<std::string, GameObject*>& objects() const { return _objects; }

private:
    World& _world;
    std::string _file;
    std::vector<std::string> _path;
    std::vector<std::pair<std::vector<std::string>, std::function<void()>>> _fixups;
    std::map<std::string, GameObject*> _objects;
};

}  // namespace Engine
