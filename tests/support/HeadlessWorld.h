#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "tests/support/CapturedLog.h"

namespace TestSupport {

// A world made current for one test, with a frame loop stepped by a fixed delta and a capturing log.
// Engine statics (time, log) are reset on construction.
class HeadlessWorld {
public:
    explicit HeadlessWorld(float frameDelta = 1.0f / 60.0f);
    ~HeadlessWorld();

    CapturedLog captured;
    std::shared_ptr<Engine::MemorySink> log = captured.sink;
    Engine::World world;
    Engine::Runtime runtime{world};
    float frameDelta;

    Engine::ComponentRegistry& registry() { return world.registry(); }
    // Builds and wakes the objects of an inline scene text ({"objects": [...]}); throws LoadError.
    std::vector<Engine::GameObject*> Load(const std::string& sceneJson);
    void Step(int frames = 1);
    void StepSeconds(float seconds);
};

}  // namespace TestSupport
