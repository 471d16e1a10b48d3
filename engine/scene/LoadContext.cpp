#include "engine/scene/LoadContext.h"

namespace Engine {

std::string LoadContext::pointer() const {
    std::string out;
    for (const auto& segment : _path) {
        out += '/';
        for (char c : segment) {
            if (c == '~') out += "~0";
            else if (c == '/') out += "~1";
            else out += c;
        }
    }
    return out.empty() ? "/" : out;
}

void LoadContext::Fail(const std::string& message) const {
    throw LoadError(_file + ": " + pointer() + ": " + message);
}

void LoadContext::Defer(std::function<void()> fixup) { _fixups.emplace_back(_path, std::move(fixup)); }

void LoadContext::RunFixups() {
    auto fixups = std::move(_fixups);
    _fixups.clear();
    for (auto& [path, fixup] : fixups) {
        _path = path;
        fixup();
    }
    _path.clear();
}

GameObject* LoadContext::FindObject(const std::string& path) const {
    auto it = _objects.find(path);
    return it == _objects.end() ? nullptr : it->second;
}

}  // namespace Engine
