/*
 * Names a capture from the device clock, requests it and returns the path without waiting for a
 * result.
 */
#include "game/devtools/ScreenshotCapture.h"

#include "engine/render/ScreenCapture.h"
#include "engine/time/Time.h"
#include "game/devtools/ScreenshotNames.h"

std::string ScreenshotCapture::CaptureScreenshot() {
    std::string path = ScreenshotNames::Capture(Engine::Time::deviceClockUnix());
    Engine::ScreenCapture::CaptureScreenshot(path);
    return path;
}
