#pragma once

#include <string>

namespace Engine {

// Screen capture to a PNG file. Headless there is no screen: every capture is refused with a warning
// and a false result. Paths must be relative and stay below the working folder.
class ScreenCapture {
public:
    static bool CaptureScreenshot(const std::string& path, int superSize = 1);
};

} // namespace Engine
