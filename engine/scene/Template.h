#pragma once

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace Engine {

// An object tree from content/templates/<id>.json, copied by World::Instantiate.
class Template {
public:
    Template(std::string id, std::string file, nlohmann::json root)
        : _id(std::move(id)), _file(std::move(file)), _root(std::move(root)) {}
    const std::string& id() const { return _id; }
    const std::string& file() const { return _file; }
    // The single root object's description.
    const nlohmann::json& root() const { return _root; }

private:
    std::string _id;
    std::string _file;
    nlohmann::json _root;
};

using TemplateRef = std::shared_ptr<const Template>;

// Loads templates by id once and keeps them.
class TemplateLibrary {
public:
    explicit TemplateLibrary(std::string contentDir) : _contentDir(std::move(contentDir)) {}
    void SetContentDirectory(std::string dir) { _contentDir = std::move(dir); }

    // Throws LoadError for a missing or malformed file.
    TemplateRef Get(const std::string& id);
    // Templates made in code (tests); replaces one with the same id.
    TemplateRef Add(const std::string& id, nlohmann::json root);
    void Clear() { _cache.clear(); }

private:
    std::string _contentDir;
    std::map<std::string, TemplateRef> _cache;
};

}  // namespace Engine
