/*
 * Renders the main camera into an own texture, reads the pixels back, encodes them as PNG and
 * writes the file. The camera's target and the active texture are borrowed for this and put back
 * before any result is returned. Every failure ends in an empty path.
 */
#include "game/devtools/SimpleScreenshot.h"

#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFiles.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/time/Time.h"
#include "game/devtools/ScreenshotCapture.h"
#include "game/devtools/ScreenshotNames.h"

void SimpleScreenshot::RegisterFields(Engine::TypeBinding<SimpleScreenshot>& b) {
    b.Field("width", &SimpleScreenshot::width);
    b.Field("height", &SimpleScreenshot::height);
}

std::string SimpleScreenshot::CaptureScreenshot() {
    using namespace Engine;
    Camera* camera = Camera::main();
    if (!camera) {
        Log::Warning("Screenshot", "no screenshot: there is no main camera");
        return {};
    }
    // The folder is made first, so a failure here leaves the camera untouched.
    if (auto made = DataFiles::CreateDirectory(ScreenshotCapture::DIRECTORY_NAME); !made) return {};
    std::string path = ScreenshotNames::Simple(Time::deviceClockUnix());
    // Replaces the texture of the previous capture; the last one is held until OnDestroy.
    _render = std::make_shared<RenderTexture>(width, height, 24);
    std::shared_ptr<RenderTexture> cameraTarget = camera->targetTexture;
    RenderTexture* activeTarget = RenderTexture::active();
    camera->targetTexture = _render;
    bool rendered = camera->Render();
    // ReadPixels reads from the active render texture, so this has to come before it.
    RenderTexture::SetActive(_render.get());
    Texture2D shot(width, height, TextureFormat::RGB24, false);
    if (rendered) shot.ReadPixels(Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), 0, 0);
    // Restored even when rendering failed, or the camera would go on drawing into the capture
    // texture.
    camera->targetTexture = cameraTarget;
    RenderTexture::SetActive(activeTarget);
    // Headless there is no picture: nothing is written rather than a black file.
    if (!rendered) return {};
    std::vector<uint8_t> png = shot.EncodeToPNG();
    if (png.empty()) return {};
    // The string serves as a byte container; building it from the iterator range keeps zero bytes.
    if (auto written = DataFiles::WriteAllText(path, std::string(png.begin(), png.end())); !written) return {};
    Log::Info("Screenshot", "Screenshot saved to " + path);
    return path;
}

void SimpleScreenshot::OnDestroy() {
    if (_render) _render->Release();
    _render.reset();
}
