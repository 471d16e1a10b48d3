/*
 * Gives navigation tests a headless world stepped at 60 frames a second, with helpers to place
 * ground, obstacles and agents and to measure results. The helpers only create and configure
 * components; a test calls nav.Scan() itself once the layout is ready, and again or UpdateGraphs
 * after changing it.
 */
#pragma once

#include <functional>

#include <gtest/gtest.h>

#include "engine/nav/LocalAvoidance.h"
#include "engine/nav/NavComponents.h"
#include "engine/nav/NavGround.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavWorld.h"
#include "engine/nav/PathAgent.h"
#include "engine/nav/StraightPathAgent.h"
#include "tests/support/HeadlessWorld.h"

// A headless world with helpers to lay out ground, obstacles and agents.
class NavFixture : public ::testing::Test {
protected:
    TestSupport::HeadlessWorld w{1.0f / 60};
    // Taken from the world, so it must stay declared after w.
    Engine::NavWorld& nav = w.world.GetOrAddService<Engine::NavWorld>();

    // The position is the centre of the box: a ground of height 1 placed at y 2 has its top at
    // 2.5.
    Engine::NavGround* AddGround(Engine::Vector3 size, Engine::Vector3 position = {}) {
        auto* g = w.world.CreateGameObject("ground")->AddComponent<Engine::NavGround>();
        g->size = size;
        g->transform().SetPosition(position);
        return g;
    }
    Engine::NavObstacle* AddObstacle(Engine::Vector3 position, Engine::Vector3 size) {
        auto* o = w.world.CreateGameObject("obstacle")->AddComponent<Engine::NavObstacle>();
        o->size = size;
        o->transform().SetPosition(position);
        return o;
    }
    template <class Agent = Engine::PathAgent>
    Agent* AddAgent(Engine::Vector3 position, float speed = 4.0f, bool avoidance = false) {
        Engine::GameObject* go = w.world.CreateGameObject("agent");
        // The object is moved before the agent component is added, so the agent never exists at
        // the origin first.
        go->transform().SetPosition(position);
        auto* a = go->AddComponent<Agent>();
        a->maxSpeed = speed;
        if (avoidance) go->AddComponent<Engine::LocalAvoidance>();
        return a;
    }
    // Steps until `done` holds (checked after each frame); false when it never did.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 1200) {
        // At least one frame runs even if the condition already holds. The default of 1200 frames
        // is 20 s of game time.
        for (int i = 0; i < maxFrames; ++i) {
            w.Step();
            if (done()) return true;
        }
        return false;
    }
    // Distance in the ground plane; height is left out, so a small offset of the mesh from the
    // ground does not count.
    static float Flat(Engine::Vector3 a, Engine::Vector3 b) {
        return Engine::Vector2::Distance({a.x, a.z}, {b.x, b.z});
    }
    // Whether p lies over the obstacle's footprint grown by `margin`.
    static bool Over(const Engine::NavObstacle& o, Engine::Vector3 p, float margin) {
        Engine::Bounds b = o.worldBounds();
        // The comparisons are strict, so a point exactly on the grown edge is not over the
        // obstacle. Height is ignored.
        return p.x > b.min().x - margin && p.x < b.max().x + margin && p.z > b.min().z - margin &&
               p.z < b.max().z + margin;
    }
};
