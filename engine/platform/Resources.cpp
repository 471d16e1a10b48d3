/*
 * Turns a bare resource name into the bytes of a file under the content folder, checking the name
 * before any path is built.
 */
#include "engine/platform/Resources.h"

#include "engine/platform/Application.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Engine {

Result<std::string> Resources::LoadText(const std::string& name) {
    using R = Result<std::string>;
    // The explicit length 3 keeps the NUL in the refused set; as a plain literal the set would end
    // before it.
    if (name.empty() || name == "." || name == ".." || name.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
        return R::Fail("resource name refused: \"" + name + "\"");
    const std::string path = Application::dataPath() + "/resources/" + name;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return R::Fail("resource not found: " + name);
    std::ifstream in(path, std::ios::binary);
    if (!in) return R::Fail("resource cannot be read: " + name);
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return R::Fail("resource cannot be read: " + name);
    return R::Ok(text.str());
}

}  // namespace Engine
