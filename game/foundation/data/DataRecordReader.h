#pragma once

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/FieldTraits.h"
#include "engine/scene/LoadContext.h"

// Reads the members of one data record and rejects the ones it was not asked for, so that a typo
// in content fails to load instead of leaving a default in place.
class DataRecordReader {
public:
    DataRecordReader(const nlohmann::json& object, Engine::LoadContext& ctx) : _object(object), _ctx(ctx) {
        if (!_object.is_object()) _ctx.Fail("expected an object");
    }

    template <class T> DataRecordReader& Field(const char* name, T& out, bool required = false) {
        _known.insert(name);
        Engine::ReadMember(_object, name, out, _ctx, required);
        return *this;
    }

    // Marks a member read by other means.
    DataRecordReader& Known(const char* name) {
        _known.insert(name);
        return *this;
    }

    void Finish() const {
        for (auto it = _object.begin(); it != _object.end(); ++it) {
            if (_known.count(it.key()) == 0) {
                Engine::LoadContext::Scope scope(_ctx, it.key());
                _ctx.Fail("unknown member \"" + it.key() + "\"");
            }
        }
    }

private:
    const nlohmann::json& _object;
    Engine::LoadContext& _ctx;
    std::set<std::string> _known;
};
