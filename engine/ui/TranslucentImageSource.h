#pragma once

#include "engine/scene/Component.h"

namespace Engine {

template <class T> class TypeBinding;

// The camera-side source of translucent images: blur settings and refresh requests (state only).
class TranslucentImageSource : public Component {
public:
    struct BlurConfig {
        float strength = 100.0f;
        int maxDepth = 1;
    };
    BlurConfig blurConfig;
    int downsample = 1;
    // Blur refreshes per second at most (0: every frame).
    int maxUpdateRate = 0;

    static void RegisterFields(TypeBinding<TranslucentImageSource>& b);

    // Asks for a fresh blur on the next frame.
    void Request() { ++_requests; }
    int requestCount() const { return _requests; }

private:
    int _requests = 0;
};

}  // namespace Engine
