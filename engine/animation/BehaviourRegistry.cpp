/*
 * Keeps one program-wide table from type name to factory.
 */
#include "engine/animation/BehaviourRegistry.h"

namespace Engine {

std::map<std::string, BehaviourRegistry::Factory>& BehaviourRegistry::Types() {
    // Built on first call, so registering from another file's static initialiser works in whatever
    // order those run.
    static std::map<std::string, Factory> types;
    return types;
}

// Registering a name again replaces its factory.
void BehaviourRegistry::Register(const std::string& type, Factory factory) { Types()[type] = std::move(factory); }

const BehaviourRegistry::Factory* BehaviourRegistry::Find(const std::string& type) {
    auto it = Types().find(type);
    return it == Types().end() ? nullptr : &it->second;
}

void BehaviourRegistry::ResetForTests() { Types().clear(); }

} // namespace Engine
