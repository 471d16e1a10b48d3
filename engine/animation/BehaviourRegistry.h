#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/animation/StateMachineBehaviour.h"
#include "engine/scene/LoadContext.h"

namespace Engine {

// The state behaviour types an animator's content may name:
//   "behaviours": [{ "state": "Idle", "type": "AnimIntegerRandomiser", "fields": { "maximum": 3 } }]
// Each type registers a factory that makes the behaviour from its "fields" (reading them with
// ReadMember, failing through the context on a bad one). Filled once by the application and by
// test fixtures.
class BehaviourRegistry {
public:
    using Factory = std::function<std::shared_ptr<StateMachineBehaviour>(const nlohmann::json& fields, LoadContext& ctx)>;

    static void Register(const std::string& type, Factory factory);
    // Null for an unknown type.
    static const Factory* Find(const std::string& type);
    static void ResetForTests();

private:
    static std::map<std::string, Factory>& Types();
};

} // namespace Engine
