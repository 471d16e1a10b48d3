#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/AssetStore.h"
#include "engine/scene/LoadContext.h"
#include "game/foundation/data/DataRecordReader.h"

// A data file is { "type": "<record type>", "fields": { ... } }; the record's own members sit under
// "fields" so that a record may have a field called "type".
template <class T, class ReadFields>
void RegisterRecord(Engine::AssetStore& assets, const std::string& typeName, ReadFields readFields) {
    assets.RegisterType<T>(typeName, [readFields](const nlohmann::json& file, Engine::LoadContext& ctx) {
        DataRecordReader(file, ctx).Known("type").Known("fields").Finish();
        static const nlohmann::json kEmpty = nlohmann::json::object();
        auto found = file.find("fields");
        const nlohmann::json& fields = found == file.end() ? kEmpty : *found;
        Engine::LoadContext::Scope scope(ctx, "fields");
        T record;
        DataRecordReader reader(fields, ctx);
        readFields(reader, record, ctx);
        reader.Finish();
        return record;
    });
}
