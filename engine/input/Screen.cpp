/*
 * Keeps one screen size for the whole process in two file-level integers, which the getters read
 * and SetResolution replaces.
 */
#include "engine/input/Screen.h"

#include <string>

#include "engine/core/Log.h"

namespace Engine {

namespace {
constexpr int kDefaultWidth = 1080;
constexpr int kDefaultHeight = 1920;
int gWidth = kDefaultWidth;
int gHeight = kDefaultHeight;
} // namespace

int Screen::width() {
    return gWidth;
}
int Screen::height() {
    return gHeight;
}

void Screen::SetResolution(int width, int height) {
    // Both sides are checked before either is stored, so a bad height cannot leave a new width
    // behind.
    if (width < 1 || height < 1) {
        Log::Error("input", "screen size " + std::to_string(width) + " x " + std::to_string(height) +
                                " refused: both sides must be at least one pixel");
        return;
    }
    gWidth = width;
    gHeight = height;
}

void Screen::ResetForTests() {
    gWidth = kDefaultWidth;
    gHeight = kDefaultHeight;
}

} // namespace Engine
