/*
 * Checks a screenshot request and hands it to an installed backend. The path is tested first, then
 * the scale, so a backend sees only requests that passed both; without a backend the call logs a
 * warning and returns false.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/core/Log.h"

#include <filesystem>

namespace Engine {

namespace {
ScreenCapture::Backend& CurrentBackend() {
    static ScreenCapture::Backend backend;
    return backend;
}

// Purely lexical, the disk is not consulted: "a/../b.png" becomes "b.png" and passes, while
// "a/../../b.png" becomes "../b.png" and is refused.
bool StaysBelow(const std::string& path) {
    std::filesystem::path p(path);
    if (path.empty() || p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p.lexically_normal()) {
        if (part == "..") return false;
    }
    return true;
}
} // namespace

bool ScreenCapture::CaptureScreenshot(const std::string& path, int superSize) {
    if (!StaysBelow(path)) {
        Log::Warning("render",
                     "screenshot path \"" + path + "\" is refused: it must stay below the working folder");
        return false;
    }
    if (superSize < 1) {
        Log::Warning("render", "screenshot scale " + std::to_string(superSize) + " is refused");
        return false;
    }
    if (CurrentBackend()) return CurrentBackend()(path, superSize);
    Log::Warning("render", "screenshot \"" + path + "\" not taken: there is no screen without a window");
    return false;
}

void ScreenCapture::SetBackend(Backend backend) {
    CurrentBackend() = std::move(backend);
}

} // namespace Engine
