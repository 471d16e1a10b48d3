#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace Engine {

// Reads and parses a JSON file; throws LoadError naming the file on a missing file or bad syntax.
nlohmann::json ReadJsonFile(const std::string& path);

}  // namespace Engine
