#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

// Captures the screen into a time-stamped file; for a button or a developer's call.
class ScreenshotCapture : public Engine::Component {
public:
    static inline const std::string DIRECTORY_NAME = "Screenshots";

    static void RegisterFields(Engine::TypeBinding<ScreenshotCapture>&) {}

    // The relative path asked for; the capture itself is refused headless.
    std::string CaptureScreenshot();
};
