/*
 * Makes one world the engine's current one for a test, fills it from scene text and drives its
 * frames by hand.
 */
#include "tests/support/HeadlessWorld.h"

#include <cmath>

namespace TestSupport {

HeadlessWorld::HeadlessWorld(float delta) : frameDelta(delta) {
    Engine::Time::ResetForTests();
    Engine::World::SetCurrent(&world);
}

HeadlessWorld::~HeadlessWorld() {
    // A different world made current in the meantime is left in place.
    if (Engine::World::CurrentOrNull() == &world) Engine::World::SetCurrent(nullptr);
}

std::vector<Engine::GameObject*> HeadlessWorld::Load(const std::string& sceneJson) {
    nlohmann::json doc = nlohmann::json::parse(sceneJson);
    auto roots = Engine::SceneLoader::Build(world, doc.at("objects"), "<inline>");
    world.WakeObjects(roots);
    return roots;
}

void HeadlessWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) runtime.Step(frameDelta);
}

void HeadlessWorld::StepSeconds(float seconds) {
    // Rounding to the nearest frame absorbs float error: 0.1 s at 0.02 s a frame is 5 steps.
    int frames = static_cast<int>(std::lround(seconds / frameDelta));
    Step(frames);
}

}  // namespace TestSupport
