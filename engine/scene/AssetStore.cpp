/*
 * Turns an id into a shared, immutable record, reading and parsing its JSON file on first use and
 * answering from the cache afterwards. The file's "type" member picks the registered parser, whose
 * C++ type must match the one asked for. Ids being parsed are kept on a stack to detect circular
 * references.
 */
#include "engine/scene/AssetStore.h"

#include <algorithm>
#include <filesystem>

#include "engine/scene/JsonFile.h"

namespace Engine {

std::shared_ptr<const void> AssetStore::Load(const std::string& id, std::type_index type) {
    auto cached = _cache.find(id);
    if (cached != _cache.end()) {
        // The check makes the static_pointer_cast in Get valid, since the cache holds untyped
        // pointers.
        if (cached->second.type != type) throw LoadError("data asset \"" + id + "\" is not of the requested type");
        return cached->second.value;
    }
    std::string file = _contentDir + "/data/" + id + ".json";
    // If a loads b and b loads a, the stack holds a and b when a is asked for again. The record
    // isn't cached yet, so without this test the loading would recurse endlessly.
    if (std::find(_loading.begin(), _loading.end(), id) != _loading.end()) {
        throw LoadError(file + ": data asset refers to itself through its references");
    }
    nlohmann::json doc = ReadJsonFile(file);
    LoadContext ctx(_world, file);
    if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string()) ctx.Fail("missing \"type\" member");
    std::string typeName = doc["type"].get<std::string>();
    auto entry = _types.find(typeName);
    if (entry == _types.end()) {
        LoadContext::Scope scope(ctx, "type");
        ctx.Fail("unknown data type \"" + typeName + "\"");
    }
    if (entry->second.type != type) ctx.Fail("data asset of type \"" + typeName + "\" is not the type asked for");
    _loading.push_back(id);
    std::shared_ptr<const void> value;
    try {
        value = entry->second.parse(doc, ctx);
        // Fixups run before the record is cached, so a failure in them leaves no entry and a later
        // request parses the file again.
        ctx.RunFixups();
    } catch (...) {
        // A failed id must leave the stack too, or the next attempt would be reported as a
        // circular reference.
        _loading.pop_back();
        throw;
    }
    _loading.pop_back();
    _cache.insert_or_assign(id, CacheEntry{type, value});
    return value;
}

std::vector<std::string> AssetStore::ListIds() const {
    std::vector<std::string> ids;
    std::filesystem::path root = std::filesystem::path(_contentDir) / "data";
    std::error_code ec;
    if (!std::filesystem::exists(root, ec)) return ids;
    for (auto& entry : std::filesystem::recursive_directory_iterator(root, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // The id is the path below data without its extension, with forward slashes on every
        // platform: data/units/tank.json gives "units/tank".
        auto rel = std::filesystem::relative(entry.path(), root).replace_extension("");
        ids.push_back(rel.generic_string());
    }
    // Directory iteration has no specified order.
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace Engine
