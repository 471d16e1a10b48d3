#pragma once

#include <string>
#include <vector>

namespace Engine {

// Named sprite atlases that rich text can show inline ("<sprite=\"Atlas\" name=\"X\">").
class SpriteAtlases {
public:
    // Replaces the atlas's sprite list.
    static void Register(const std::string& atlas, const std::vector<std::string>& spriteNames);
    static bool HasAtlas(const std::string& atlas);
    static bool Has(const std::string& atlas, const std::string& sprite);
    // True the first time a key is seen: one warning per unknown name for the run.
    static bool FirstWarning(const std::string& key);
    static void ResetForTests();
};

}  // namespace Engine
