#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/LoadContext.h"

namespace Engine {

// Designer data records from content/data/<id>.json. Each file names its record type in its "type"
// member; the game registers a parser per type. Records load once, on first use, and are shared.
class AssetStore {
public:
    using Parser = std::function<std::shared_ptr<const void>(const nlohmann::json&, LoadContext&)>;

    explicit AssetStore(World& world, std::string contentDir) : _world(world), _contentDir(std::move(contentDir)) {}
    void SetContentDirectory(std::string dir) { _contentDir = std::move(dir); }

    template <class T>
    void RegisterType(const std::string& typeName, std::function<T(const nlohmann::json&, LoadContext&)> parse) {
        _types.insert_or_assign(typeName, TypeEntry{std::type_index(typeid(T)),
                                                    [parse](const nlohmann::json& j, LoadContext& ctx) -> std::shared_ptr<const void> {
                                                        return std::make_shared<const T>(parse(j, ctx));
                                                    }});
    }
    bool HasType(const std::string& typeName) const { return _types.count(typeName) != 0; }

    // Throws LoadError when the file is missing, names an unknown type, is not a T, or fails to parse.
    template <class T>
    std::shared_ptr<const T> Get(const std::string& id) {
        return std::static_pointer_cast<const T>(Load(id, std::type_index(typeid(T))));
    }
    // Null instead of an error.
    template <class T>
    std::shared_ptr<const T> TryGet(const std::string& id) {
        try {
            return Get<T>(id);
        } catch (const LoadError&) {
            return nullptr;
        }
    }
    // Records made in code (tests).
    template <class T>
    void Add(const std::string& id, T value) {
        _cache.insert_or_assign(id, CacheEntry{std::type_index(typeid(T)), std::make_shared<const T>(std::move(value))});
    }

    // Every id below content/data, sorted.
    std::vector<std::string> ListIds() const;
    void Clear() { _cache.clear(); }

private:
    std::shared_ptr<const void> Load(const std::string& id, std::type_index type);
    struct TypeEntry {
        std::type_index type;
        Parser parse;
    };
    struct CacheEntry {
        std::type_index type;
        std::shared_ptr<const void> value;
    };
    World& _world;
    std::string _contentDir;
    std::map<std::string, TypeEntry> _types;
    std::map<std::string, CacheEntry> _cache;
    std::vector<std::string> _loading;
};

}  // namespace Engine
