#pragma once

#include <string>

namespace Engine {

// An id that names a file below a content folder: relative, slash-separated, no "." or ".."
// segments, no backslashes, so it cannot reach outside the folder.
inline bool IsContentId(const std::string& id) {
    if (id.empty() || id.front() == '/' || id.back() == '/' || id.find('\\') != std::string::npos) return false;
    size_t start = 0;
    while (start <= id.size()) {
        size_t end = id.find('/', start);
        if (end == std::string::npos) end = id.size();
        std::string segment = id.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return id.find('\0') == std::string::npos;
}

} // namespace Engine
