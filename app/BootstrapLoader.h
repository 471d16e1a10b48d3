#pragma once

#include <string>

#include "engine/scene/ComponentRegistry.h"

// Stands in for the boot scene's loading controller until it exists: loads the next scene at start.
class BootstrapLoader : public Engine::Component {
public:
    std::string scene = "__BaseScene";
    static void RegisterFields(Engine::TypeBinding<BootstrapLoader>& b) { b.Field("scene", &BootstrapLoader::scene); }
    void Start() override;
};
