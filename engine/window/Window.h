#pragma once

#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "engine/window/PngFile.h"
#include "engine/window/ScreenFit.h"

namespace Engine {

class World;

struct WindowOptions {
    int width = 540;
    int height = 960;
    std::string title = "Bonehold";
    // Where content/render's looks are read from.
    std::string contentDir = "content";
    bool vsync = true;
};

// The game's window: an OpenGL 3.3 core context showing the 1080 x 1920 reference screen scaled to
// fit with bars, the world's renderers through the main camera and the toolkit's widgets over them.
// Mouse, touch and keys go to the world's input; focus and minimising to its application events;
// screen captures are taken from drawn frames. One window at a time.
class Window {
public:
    // Fails with the reason: no display, the video system or a 3.3 core context not starting, or a
    // shader that does not compile.
    static Result<std::unique_ptr<Window>> Open(World& world, const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles the window system's events; false once the window was closed.
    bool PollEvents();
    bool closed() const;

    // Draws the frame into the back buffer and takes the captures asked for since the last frame.
    // A GL error ends the window's life: it is returned and every later frame fails with it.
    Result<Unit> Draw();
    // Shows the drawn frame.
    void Present();

    // The last drawn frame, top row first, at the window's size.
    Result<RgbImage> ReadFrame() const;
    Result<Unit> SaveFrame(const std::string& path) const;

    // Asks the window system for a new size and waits (a bounded number of polls) until it arrives.
    void Resize(int width, int height);
    const ScreenFit& fit() const;
    // "GL version, GL renderer"
    std::string description() const;

    // Real events through the window system's queue, for tests: a left button at a window point
    // (pixels from the top-left) and a key by the window system's key name ("Escape", "Left Shift", "R").
    void PushMouseButton(float x, float y, bool down);
    void PushMouseMotion(float x, float y);
    void PushKey(const std::string& keyName, bool down);
    // Typed text, as the keyboard would send it (at most 31 bytes).
    void PushText(const std::string& utf8);

private:
    Window();
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
