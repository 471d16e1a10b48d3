#pragma once

#include <functional>
#include <string>

namespace Engine {

// Screen capture to a PNG file. Headless there is no screen: every capture is refused with a warning
// and a false result. Paths must be relative without "..": a window takes them below the data folder.
class ScreenCapture {
public:
    static bool CaptureScreenshot(const std::string& path, int superSize = 1);

    // A window's capture of a checked path after the frame is drawn; null restores the refusal.
    using Backend = std::function<bool(const std::string& path, int superSize)>;
    static void SetBackend(Backend backend);
};

} // namespace Engine
