#pragma once

#include "engine/scene/ComponentRegistry.h"

// Marks an object shown at one quality level only.
class ToggleOnLowQuality : public Engine::Component {
public:
    // True: shown only at low quality; false: only at high quality.
    bool enableOnLowQuality = false;

    static void RegisterFields(Engine::TypeBinding<ToggleOnLowQuality>& b) {
        b.Field("enableOnLowQuality", &ToggleOnLowQuality::enableOnLowQuality);
    }
};
