/*
 * Holds process-wide sprite names per atlas, plus the keys already warned about. Lookups don't
 * create entries, so asking for an unknown atlas leaves it unknown.
 */
#include "engine/ui/SpriteAtlases.h"

#include <map>
#include <set>

namespace Engine {

namespace {
// A function-local static is built on first use, so registering during static initialization works
// too.
std::map<std::string, std::set<std::string>>& Atlases() {
    static std::map<std::string, std::set<std::string>> atlases;
    return atlases;
}
std::set<std::string>& Warned() {
    static std::set<std::string> warned;
    return warned;
}
}  // namespace

void SpriteAtlases::Register(const std::string& atlas, const std::vector<std::string>& spriteNames) {
    Atlases()[atlas] = std::set<std::string>(spriteNames.begin(), spriteNames.end());
}

bool SpriteAtlases::HasAtlas(const std::string& atlas) { return Atlases().count(atlas) != 0; }

bool SpriteAtlases::Has(const std::string& atlas, const std::string& sprite) {
    auto it = Atlases().find(atlas);
    return it != Atlases().end() && it->second.count(sprite) != 0;
}

// insert reports true just for a new key, so testing and marking are one step.
bool SpriteAtlases::FirstWarning(const std::string& key) { return Warned().insert(key).second; }

void SpriteAtlases::ResetForTests() {
    Atlases().clear();
    Warned().clear();
}

}  // namespace Engine
