#include "engine/scene/JsonFile.h"

#include <fstream>
#include <sstream>

#include "engine/core/JsonNesting.h"
#include "engine/scene/LoadContext.h"

namespace Engine {

nlohmann::json ReadJsonFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LoadError(path + ": cannot open the file");
    std::stringstream text;
    text << in.rdbuf();
    if (JsonNestsDeeperThan(text.view(), kContentJsonDepthLimit))
        throw LoadError(path + ": arrays and objects nest deeper than " +
                        std::to_string(kContentJsonDepthLimit) + " levels");
    try {
        return nlohmann::json::parse(text.view());
    } catch (const nlohmann::json::parse_error& e) {
        throw LoadError(path + ": not valid JSON: " + e.what());
    }
}

}  // namespace Engine
