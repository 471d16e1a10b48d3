/*
 * Drives the static pool through spawning, returning, delayed returning and scene changes, with a
 * component that records its hook calls. A copy handed out by Spawn is deactivated and parked by
 * Return, and a later Spawn of the same template reactivates it. Pool state and the call list are
 * shared by the whole process, so SetUp clears both before Initialize.
 */
#include "game/foundation/core/PoolManager.h"

#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/foundation/core/IPoolable.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

// Declared ahead because Call points to the class whose hooks fill the list.
class Pooled;
struct Call {
    std::string what;
    const Pooled* who;
    bool operator==(const Call&) const = default;
};
std::vector<Call> calls;

class Pooled : public Engine::Component, public IPoolable {
public:
    void OnSpawn() override { calls.push_back({"spawn", this}); }
    void OnReturn() override { calls.push_back({"return", this}); }
};

// A component that the templates here do not carry, used to ask a pool for something it cannot
// supply.
class Other : public Engine::Component {};

class PoolManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        PoolManager::ResetForTests();
        w.registry().Register<Pooled>("Pooled");
        prefab = w.world.templates().Add(
            "fx", nlohmann::json::parse(R"({"name": "Fx", "components": [{"type": "Pooled"}]})"));
        PoolManager::Initialize();
    }
    void TearDown() override { PoolManager::ResetForTests(); }

    Pooled* Spawn() { return PoolManager::Spawn<Pooled>(prefab, 1, 1); }

    // Frames of 0.1 s, which the step counts in the delayed return rely on.
    TestSupport::HeadlessWorld w{0.1f};
    Engine::TemplateRef prefab;
};

TEST_F(PoolManagerTest, AReturnedCopyComesBackWithItsHooksInOrder) {
    Pooled* first = Spawn();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_EQ(first->transform().parent(), PoolManager::poolHolder.Get());

    PoolManager::Return(prefab, first);
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_EQ(Spawn(), first);
    EXPECT_EQ(calls, (std::vector<Call>{{"spawn", first}, {"return", first}, {"spawn", first}}));
}

TEST_F(PoolManagerTest, TheLastParkedCopyIsReusedFirstAndADoubleReturnParksOnce) {
    Pooled* a = Spawn();
    Pooled* b = Spawn();
    Pooled* c = Spawn();
    PoolManager::Return(prefab, a);
    PoolManager::Return(prefab, b);
    PoolManager::Return(prefab, c);
    // If the second return parked c again, two spawns would hand out the same object. The four
    // spawns below would then give c, c, b, a.
    PoolManager::Return(prefab, c);
    EXPECT_EQ(Spawn(), c);
    EXPECT_EQ(Spawn(), b);
    EXPECT_EQ(Spawn(), a);
    Pooled* fresh = Spawn();
    EXPECT_NE(fresh, a);
    EXPECT_NE(fresh, b);
    EXPECT_NE(fresh, c);
}

TEST_F(PoolManagerTest, ADestroyedParkedCopyIsSkipped) {
    Pooled* a = Spawn();
    Pooled* b = Spawn();
    PoolManager::Return(prefab, a);
    PoolManager::Return(prefab, b);
    // b was parked last and would be next in line, so Spawn has to pass over it to reach a.
    w.world.Destroy(&b->gameObject());

    Pooled* next = Spawn();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next, a);
    EXPECT_TRUE(next->IsAlive());
}

TEST_F(PoolManagerTest, ADelayedReturnWaitsForRunningGameTime) {
    Pooled* copy = Spawn();
    Engine::Time::SetTimeScale(0.0f);
    PoolManager::ReturnObjectToPool(prefab, copy, 2.0f);
    // 50 frames are 5 s, well past the 2 s delay had it run on unscaled time.
    w.Step(50);
    EXPECT_TRUE(copy->gameObject().activeSelf()) << "paused game time must not count";

    Engine::Time::SetTimeScale(1.0f);
    w.Step(18); // 1.8 s
    EXPECT_TRUE(copy->gameObject().activeSelf());
    // Three more frames bring the running time to 2.1 s, just past the delay.
    w.Step(3);
    EXPECT_FALSE(copy->gameObject().activeSelf());
    EXPECT_EQ(Spawn(), copy);
}

TEST_F(PoolManagerTest, AfterASceneChangeTheFirstSpawnMakesANewCopy) {
    Pooled* old = Spawn();
    // The id is read while the object still exists. Ids are compared because a new object could be
    // given the old one's address.
    int oldId = old->GetInstanceID();
    PoolManager::Return(prefab, old);

    // The scene's objects go first, then the pools that refer to them, and Initialize afterwards
    // provides the holder that the new copy is parented to.
    w.world.DestroySceneObjects();
    PoolManager::CleanPools();
    PoolManager::Initialize();
    Pooled* fresh = Spawn();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh->GetInstanceID(), oldId);
    EXPECT_EQ(fresh->transform().parent(), PoolManager::poolHolder.Get());
}

TEST_F(PoolManagerTest, ATemplatePooledAsAnotherTypeYieldsNothing) {
    // The first Spawn settles the type this template is pooled as, so the later request for Pooled
    // gets null even though the template has that component.
    ASSERT_NE(PoolManager::Spawn<Engine::GameObject>(prefab, 1, 1), nullptr);
    EXPECT_EQ(PoolManager::Spawn<Pooled>(prefab, 1, 1), nullptr);
    EXPECT_EQ(PoolManager::Spawn<Other>(
                  w.world.templates().Add("plain", nlohmann::json::parse(R"({"name": "P"})")), 1, 1),
              nullptr);
}

TEST_F(PoolManagerTest, ReturnsThatDoNotBelongAreIgnored) {
    Pooled* stranger = w.world.CreateGameObject("Stranger")->AddComponent<Pooled>();
    PoolManager::Return(prefab, stranger); // no pool yet
    Pooled* handedOut = Spawn();
    // The pool exists by now, but this object did not come from it, so it stays active and its
    // return hook is not called.
    PoolManager::Return(prefab, stranger); // not handed out
    PoolManager::Return<Pooled>(prefab, nullptr);
    EXPECT_TRUE(stranger->gameObject().activeSelf());
    EXPECT_EQ(calls, (std::vector<Call>{Call{"spawn", handedOut}}));
}

} // namespace
