#pragma once

#include "engine/core/Result.h"

#include <string>

namespace Engine {

// Text resources packaged with the game: files directly in <content>/resources/ (the content folder is
// Application::dataPath()). Names are bare file names: empty names, ".", "..", and names holding '/',
// '\\' or NUL are refused.
class Resources {
public:
    // The file's text; a failure (refused name, missing or unreadable file) says why.
    static Result<std::string> LoadText(const std::string& name);
};

}  // namespace Engine
