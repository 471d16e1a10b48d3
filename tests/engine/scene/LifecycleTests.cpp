#include <gtest/gtest.h>

#include <stdexcept>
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

class LateRecorder : public Recorder {
public:
    LateRecorder() { tag = "late"; }
};

class EarlyRecorder : public Recorder {
public:
    static constexpr int ExecutionOrder = -100;
};

// Makes a new object with a recorder during its first Update.
class Spawner : public Component {
public:
    void Update() override {
        if (spawned) return;
        spawned = true;
        GameObject* o = world().CreateGameObject("spawned");
        o->AddComponent<LateRecorder>();
        trace.push_back("spawned");
    }
    bool spawned = false;
};

// Activates another object from its own activation.
class Activator : public Component {
public:
    void OnEnable() override {
        trace.push_back("activate");
        if (target) target->SetActive(true);
    }
    GameObject* target = nullptr;
};

class Thrower : public Component {
public:
    void Update() override { throw std::runtime_error("boom in update"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        trace.clear();
        w.registry().Register<Recorder>("Recorder");
        w.registry().Register<EarlyRecorder>("EarlyRecorder");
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
    trace.clear();
    w.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"r.OnDestroy"}));
    EXPECT_EQ(w.world.objectCount(), 0u);
}

TEST_F(LifecycleTest, ObjectsCreatedDuringAFrameAreFirstUpdatedInTheNext) {
    w.world.CreateGameObject("spawner")->AddComponent<Spawner>();
    w.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"late.Awake", "late.OnEnable", "spawned"}));
    trace.clear();
    w.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"late.Start", "late.FixedUpdate", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, WeakReferencesGoEmptyFromTheDestroyCallOn) {
    GameObject* o = w.world.CreateGameObject("a");
    Engine::Ref<Recorder> rec(o->AddComponent<Recorder>());
    Engine::Ref<GameObject> obj(o);
    ASSERT_TRUE(rec);
    w.world.Destroy(o);
    EXPECT_FALSE(rec);
    EXPECT_FALSE(obj);
    w.Step();
    EXPECT_EQ(rec.Get(), nullptr);
}

TEST_F(LifecycleTest, InactiveParentKeepsChildrenAsleepUntilActivated) {
    auto roots = w.Load(R"({"objects":[{"id":"p","active":false,
        "children":[{"id":"c","components":[{"type":"Recorder","fields":{"tag":"child"}}]}]}]})");
    GameObject* child = roots[0]->ChildObject(0);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    w.Step(2);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(w.world.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(w.world.FindObjectOfType<Recorder>(true), nullptr);
    roots[0]->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
    trace.clear();
    roots[0]->SetActive(false);
    EXPECT_EQ(trace, (std::vector<std::string>{"child.OnDisable"}));
    trace.clear();
    w.Step();
    EXPECT_TRUE(trace.empty());
}

TEST_F(LifecycleTest, ActivationStartedFromAnOnEnableFinishesBeforeTheOuterOneGoesOn) {
    auto inactive = [&](const std::string& name, const std::string& tag, GameObject* parent) {
        GameObject* o = w.world.CreateGameObject(name);
        if (parent) o->transform().SetParent(&parent->transform());
        else o->SetActive(false);
        o->AddComponent<Recorder>()->tag = tag;
        return o;
    };
    GameObject* outer = inactive("outer", "a1", nullptr);
    auto* activator = outer->AddComponent<Activator>();
    outer->AddComponent<Recorder>()->tag = "a2";
    inactive("outerChild", "ac", outer);
    GameObject* inner = inactive("inner", "b", nullptr);
    inactive("innerChild", "bc", inner);
    activator->target = inner;
    outer->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"a1.Awake", "a1.OnEnable", "activate", "b.Awake", "b.OnEnable",
                                               "bc.Awake", "bc.OnEnable", "a2.Awake", "a2.OnEnable", "ac.Awake",
                                               "ac.OnEnable"}));
}

TEST_F(LifecycleTest, AComponentWhoseObjectWasNeverActiveGetsNoOnDestroy) {
    auto roots = w.Load(R"({"objects":[
        {"id":"asleep","active":false,"components":[{"type":"Recorder","fields":{"tag":"asleep"}}]},
        {"id":"p","active":false,"children":[{"id":"c","components":[{"type":"Recorder","fields":{"tag":"child"}}]}]},
        {"id":"woke","components":[{"type":"Recorder","fields":{"tag":"woke"}}]}]})");
    GameObject* made = w.world.CreateGameObject("made");
    made->SetActive(false);
    made->AddComponent<Recorder>()->tag = "made";
    roots[2]->SetActive(false);
    trace.clear();

    for (GameObject* o : {roots[0], roots[1], made, roots[2]}) w.world.Destroy(o);
    w.Step();

    // Only the object that was once awake is told: it was disabled already, so no second OnDisable.
    EXPECT_EQ(trace, (std::vector<std::string>{"woke.OnDestroy"}));
    EXPECT_EQ(w.world.objectCount(), 0u);
}

TEST_F(LifecycleTest, DisabledComponentGetsAwakeButNoEnableOrUpdate) {
    w.Load(R"({"objects":[{"id":"a","components":[{"type":"Recorder","enabled":false}]}]})");
    EXPECT_EQ(trace, (std::vector<std::string>{"r.Awake"}));
    trace.clear();
    w.Step();
    EXPECT_TRUE(trace.empty());
    w.world.FindObjectOfType<Recorder>()->SetEnabled(true);
    w.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, ExecutionOrderWakesEarlyTypesFirst) {
    w.Load(R"({"objects":[
        {"id":"a","components":[{"type":"Recorder","fields":{"tag":"a"}}]},
        {"id":"m","components":[{"type":"EarlyRecorder","fields":{"tag":"manager"}}]}]})");
    ASSERT_GE(trace.size(), 4u);
    EXPECT_EQ(trace[0], "manager.Awake");
    EXPECT_EQ(trace[2], "a.Awake");
    trace.clear();
    w.Step();
    EXPECT_EQ(trace[0], "manager.Start");
    EXPECT_EQ(trace[1], "a.Start");
}

TEST_F(LifecycleTest, AnExceptionEndsOnlyThatCallbackAndIsLogged) {
    w.world.CreateGameObject("t")->AddComponent<Thrower>();
    w.world.CreateGameObject("r")->AddComponent<Recorder>();
    trace.clear();
    w.Step(2);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "r.Update"), 2);
    EXPECT_EQ(w.log->Count(Engine::LogType::Exception), 2u);
    EXPECT_TRUE(w.log->Contains("boom in update"));
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    GameObject* o = w.world.CreateGameObject("a");
    Recorder* r = o->AddComponent<Recorder>();
    w.world.Destroy(r);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    w.Step();
    EXPECT_TRUE(o->IsAlive());
    EXPECT_EQ(o->components().size(), 1u);  // the transform
    EXPECT_EQ(trace.back(), "r.OnDestroy");
}

}  // namespace

namespace {

TEST(WorldTeardown, DisablesAndDestroysEveryObjectIncludingPersistentOnes) {
    trace.clear();
    {
        TestSupport::HeadlessWorld w;
        GameObject* kept = w.world.CreateGameObject("kept");
        kept->AddComponent<LateRecorder>();
        w.world.DontDestroyOnLoad(kept);
        w.world.CreateGameObject("plain")->AddComponent<Recorder>();
        trace.clear();
    }
    EXPECT_EQ(trace, (std::vector<std::string>{"late.OnDisable", "r.OnDisable", "late.OnDestroy", "r.OnDestroy"}));
    EXPECT_EQ(Engine::World::CurrentOrNull(), nullptr);
}

}  // namespace
