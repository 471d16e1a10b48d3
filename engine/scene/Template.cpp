/*
 * Reads object templates from JSON on first request and hands out shared pointers to one immutable
 * copy per id, so a template replaced in or cleared from the cache lives on for its holders.
 */
#include "engine/scene/Template.h"

#include "engine/scene/JsonFile.h"
#include "engine/scene/LoadContext.h"

#include <utility>

namespace Engine {

TemplateRef TemplateLibrary::Get(const std::string& id) {
    auto it = _cache.find(id);
    if (it != _cache.end()) return it->second;
    std::string file = _contentDir + "/templates/" + id + ".json";
    nlohmann::json doc = ReadJsonFile(file);
    // Checked before caching, so a bad file is read again on the next request.
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array() || doc["objects"].size() != 1) {
        throw LoadError(file + ": /objects: a template holds exactly one root object");
    }
    auto tmpl = std::make_shared<const Template>(id, file, std::move(doc["objects"][0]));
    _cache[id] = tmpl;
    return tmpl;
}

TemplateRef TemplateLibrary::Add(const std::string& id, nlohmann::json root) {
    auto tmpl = std::make_shared<const Template>(id, "<" + id + ">", std::move(root));
    _cache[id] = tmpl;
    return tmpl;
}

}  // namespace Engine
