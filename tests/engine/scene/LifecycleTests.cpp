#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "tests/support/HeadlessWorld.h"

using Engine::Component;
using Engine::GameObject;

namespace {

std::vector<std::string> trace;

class Recorder : public Component {
public:
    std::string tag = "r";
    static void RegisterFields(Engine::TypeBinding<Recorder>& b) { b.Field("tag", &Recorder::tag); }
    void Awake() override { trace.push_back(tag + ".Awake"); }
    void OnEnable() override { trace.push_back(tag + ".OnEnable"); }
    void Start() override { trace.push_back(tag + ".Start"); }
    void FixedUpdate() override { trace.push_back(tag + ".FixedUpdate"); }
    void Update() override { trace.push_back(tag + ".Update"); }
    void LateUpdate() override { trace.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { trace.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { trace.push_back(tag + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        trace.clear();
        w.registry().Register<Recorder>("Recorder");
    }
    TestSupport::HeadlessWorld w{0.02f};
};

TEST_F(LifecycleTest, RunsCallbacksInOrderWithStartBeforeTheFirstUpdate) {
    GameObject* o = w.world.CreateGameObject("a");
    o->AddComponent<Recorder>();
    EXPECT_EQ(trace, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    trace.clear();
    w.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
    trace.clear();
    w.world.Destroy(o);
    EXPECT_EQ(trace, (std::vector<std::string>{"r.OnDisable"}));
    w.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
}

}  // namespace
