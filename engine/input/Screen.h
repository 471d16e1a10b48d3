#pragma once

namespace Engine {

// The screen's size in pixels; a phone in portrait (1080 x 1920) until the window or the app sets it.
class Screen {
public:
    static int width();
    static int height();
    // Sizes below one pixel are refused with a logged error; the old size stays.
    static void SetResolution(int width, int height);
    static void ResetForTests();
};

} // namespace Engine
