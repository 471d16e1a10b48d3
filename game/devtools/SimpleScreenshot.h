#pragma once

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {
class RenderTexture;
}

// Renders the main camera at width x height into a time-stamped PNG below the data folder; for a
// button or a developer's call.
class SimpleScreenshot : public Engine::Component {
public:
    int width = 1920;
    int height = 1080;

    static void RegisterFields(Engine::TypeBinding<SimpleScreenshot>& b);

    // The relative path written, or empty when nothing was (no main camera, no window to render in,
    // or the file could not be written; each is logged).
    std::string CaptureScreenshot();

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<Engine::RenderTexture> _render;
};
