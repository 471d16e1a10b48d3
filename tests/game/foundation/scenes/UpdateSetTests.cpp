/*
 * Checks the update set of CoreSceneManager: who is ticked, in what order, and when requests take
 * effect. SubscribeForUpdate and UnsubscribeForUpdate only queue a request; the next GameUpdate
 * that reaches the base class applies the queue and then ticks the set. Most tests call GameUpdate
 * by hand for exact counts, and w.Step is used where the frame loop must also free destroyed
 * objects. The last test covers the time scale instead.
 */
#include "game/foundation/scenes/CoreSceneManager.h"

#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/foundation/core/GameTime.h"
#include "game/foundation/core/PoolManager.h"
#include "game/foundation/core/The.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class TestSceneManager : public CoreSceneManager {
public:
    void Init() override {}
};

// The tick gate of the base and combat managers.
class GatedSceneManager : public CoreSceneManager {
public:
    void Init() override {}
    // When the level clock is stopped the base is not called at all, so nobody is ticked and
    // queued requests stay queued.
    void GameUpdate(float deltaTime) override {
        if (GameTime::ProgressTime(deltaTime)) CoreSceneManager::GameUpdate(deltaTime);
    }
};

// Counts its ticks and can run a hook inside one. The count rises before the hook, so a tick whose
// hook throws is still counted.
class Ticker : public Engine::Component, public IUpdatable {
public:
    int ticks = 0;
    std::function<void()> onTick;
    void GameUpdate(float) override {
        ++ticks;
        if (onTick) onTick();
    }
};

class UpdateSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        The::ResetForTests();
        GameTime::ResetForTests();
        PoolManager::ResetForTests();
        CoreSceneManager::ResetForTests();
    }
    void TearDown() override {
        The::ResetForTests();
        PoolManager::ResetForTests();
        CoreSceneManager::ResetForTests();
        GameTime::ResetForTests();
    }

    // The manager type can be chosen so that one test can use the gated manager.
    template <class M = TestSceneManager> M* MakeManager() {
        return w.world.CreateGameObject("Manager")->AddComponent<M>();
    }
    Ticker* MakeTicker(const char* name = "Ticker") {
        return w.world.CreateGameObject(name)->AddComponent<Ticker>();
    }

    TestSupport::HeadlessWorld w{0.02f};
};

enum class Op { Subscribe, Unsubscribe };

// One sequence of requests made between two ticks. tickedBefore says whether the ticker is already
// in the set when the sequence starts.
struct QueueCase {
    const char* name;
    bool tickedBefore;
    std::vector<Op> ops;
    bool tickedAfter;
};

TEST_F(UpdateSetTest, TheLastRequestBetweenTwoTicksWins) {
    const QueueCase cases[] = {
        {"subscribed twice ticks once", false, {Op::Subscribe, Op::Subscribe}, true},
        {"subscribed then unsubscribed", false, {Op::Subscribe, Op::Unsubscribe}, false},
        {"unsubscribed then subscribed", false, {Op::Unsubscribe, Op::Subscribe}, true},
        {"ticked, disabled and enabled in one frame", true, {Op::Unsubscribe, Op::Subscribe}, true},
        {"ticked, enabled and disabled in one frame", true, {Op::Subscribe, Op::Unsubscribe}, false},
        {"ticked, unsubscribed", true, {Op::Unsubscribe}, false},
        {"ticked, subscribed again", true, {Op::Subscribe}, true},
        {"never subscribed, unsubscribed", false, {Op::Unsubscribe}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new manager and ticker. The world is not stepped in this test, so
        // managers of earlier cases do not tick.
        auto* manager = MakeManager();
        Ticker* ticker = MakeTicker();
        if (c.tickedBefore) {
            manager->SubscribeForUpdate(ticker);
            manager->GameUpdate(0.02f);
            ASSERT_EQ(ticker->ticks, 1);
            // Cleared so that the final count covers only the ticks after the requests.
            ticker->ticks = 0;
        }
        for (Op op : c.ops) {
            if (op == Op::Subscribe)
                manager->SubscribeForUpdate(ticker);
            else
                manager->UnsubscribeForUpdate(ticker);
        }
        // The queue has not been applied yet, so membership still equals the state before the
        // requests.
        EXPECT_EQ(manager->IsSubscribed(ticker), c.tickedBefore) << "the set changed before the tick";
        manager->GameUpdate(0.02f);
        manager->GameUpdate(0.02f);
        // Two updates give exactly 2 for a member. A ticker entered twice by a double subscription
        // would reach 4.
        EXPECT_EQ(ticker->ticks, c.tickedAfter ? 2 : 0);
    }
}

TEST_F(UpdateSetTest, RequestsMadeDuringATickTakeEffectAtTheNextOne) {
    auto* manager = MakeManager();
    Ticker* first = MakeTicker("First");
    Ticker* second = MakeTicker("Second");
    Ticker* late = MakeTicker("Late");
    manager->SubscribeForUpdate(first);
    manager->SubscribeForUpdate(second);
    // Applies both subscriptions and ticks each once, so the counts below start from 1.
    manager->GameUpdate(0.02f);

    // The first unsubscribes the second, whose turn has not come yet, and subscribes a newcomer.
    first->onTick = [&] {
        manager->UnsubscribeForUpdate(second);
        manager->SubscribeForUpdate(late);
        first->onTick = nullptr;
    };
    // The second is still ticked and reaches 2, since the set does not change in the middle of a
    // tick; the newcomer has to wait.
    manager->GameUpdate(0.02f);
    EXPECT_EQ(second->ticks, 2);
    EXPECT_EQ(late->ticks, 0);

    // Both requests are applied now: first reaches 3, second stays at 2 and late gets its first
    // tick.
    manager->GameUpdate(0.02f);
    EXPECT_EQ(first->ticks, 3);
    EXPECT_EQ(second->ticks, 2);
    EXPECT_EQ(late->ticks, 1);
}

TEST_F(UpdateSetTest, AnErrorEndsThatTickOnlyAndTheQueuesStayApplied) {
    auto* manager = MakeManager();
    Ticker* thrower = MakeTicker("Thrower");
    Ticker* after = MakeTicker("After");
    int failures = 1;
    thrower->onTick = [&] {
        // Throws once: failures goes from 1 to 0 on the first call, and the second call finds 0
        // and passes.
        if (failures-- > 0) throw std::runtime_error("boom");
    };
    manager->SubscribeForUpdate(thrower);
    manager->SubscribeForUpdate(after);

    // The exception leaves GameUpdate before the later subscriber's turn, yet both subscriptions
    // were applied before the ticking began. No new request is therefore needed for the next
    // update to tick both.
    EXPECT_THROW(manager->GameUpdate(0.02f), std::runtime_error);
    EXPECT_EQ(after->ticks, 0);
    EXPECT_TRUE(manager->IsSubscribed(after));

    manager->GameUpdate(0.02f);
    EXPECT_EQ(thrower->ticks, 2);
    EXPECT_EQ(after->ticks, 1);
}

TEST_F(UpdateSetTest, ADestroyedSubscriberIsNoLongerTicked) {
    auto* manager = MakeManager();
    Ticker* doomed = MakeTicker("Doomed");
    Ticker* survivor = MakeTicker("Survivor");
    manager->SubscribeForUpdate(doomed);
    manager->SubscribeForUpdate(survivor);
    manager->GameUpdate(0.02f);

    // After the step the ticker's memory is gone, so doomed must not be used again; only the
    // survivor is checked.
    w.world.Destroy(&doomed->gameObject());
    w.Step(); // frees it
    manager->GameUpdate(0.02f);
    // Once before, once by the frame loop, once now.
    EXPECT_EQ(survivor->ticks, 3);
}

TEST_F(UpdateSetTest, AStoppedLevelClockTicksNothingAndKeepsTheQueues) {
    auto* manager = MakeManager<GatedSceneManager>();
    Ticker* ticked = MakeTicker("Ticked");
    Ticker* leaving = MakeTicker("Leaving");
    Ticker* joining = MakeTicker("Joining");
    manager->SubscribeForUpdate(ticked);
    manager->SubscribeForUpdate(leaving);
    manager->GameUpdate(0.02f);

    // Stops the level clock and sets its time back to zero, so the 0.02 s of the first update is
    // not part of the later total.
    GameTime::ResetTimeProgress();
    manager->UnsubscribeForUpdate(leaving);
    manager->SubscribeForUpdate(joining);
    for (int i = 0; i < 3; ++i) manager->GameUpdate(0.016f);
    EXPECT_EQ(ticked->ticks, 1);
    EXPECT_EQ(leaving->ticks, 1);
    EXPECT_EQ(joining->ticks, 0);
    // The request to leave is still waiting, so the set has not changed although three updates
    // were called.
    EXPECT_TRUE(manager->IsSubscribed(leaving));
    EXPECT_FALSE(GameTime::ProgressTime(0.016f));
    EXPECT_EQ(GameTime::TimePassed(), 0.0f);

    GameTime::canProgressTime = true;
    // The first update let through applies both waiting requests: leaving stays at 1 and joining
    // gets its first tick. The time passed is exactly 0.5, so the stopped updates of 0.016 added
    // nothing.
    manager->GameUpdate(0.5f);
    EXPECT_EQ(ticked->ticks, 2);
    EXPECT_EQ(leaving->ticks, 1);
    EXPECT_EQ(joining->ticks, 1);
    EXPECT_FLOAT_EQ(GameTime::TimePassed(), 0.5f);
}

// A battle's end: most units leave or die in one frame, newcomers join behind the rest.
TEST_F(UpdateSetTest, ManyLeavingInOneFrameKeepTheRestInSubscriptionOrder) {
    auto* manager = MakeManager();
    std::vector<std::string> order;
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 12; ++i) {
        std::string name = "t" + std::to_string(i);
        tickers.push_back(MakeTicker(name.c_str()));
        // The name is copied because it is local to the loop, while order is shared by all hooks
        // through a reference.
        tickers.back()->onTick = [&order, name] { order.push_back(name); };
        manager->SubscribeForUpdate(tickers.back());
    }
    manager->GameUpdate(0.02f);
    ASSERT_EQ(order.size(), 12u);

    // Leaves t1, t4, t7, t9 and t10. Destroying t9 as well, without unsubscribing it, brings the
    // rest down to four.
    for (int i : {0, 2, 3, 5, 6, 8, 11}) manager->UnsubscribeForUpdate(tickers[static_cast<size_t>(i)]);
    w.world.Destroy(&tickers[9]->gameObject());
    order.clear();
    w.Step(); // ticks through the frame loop, then frees the destroyed one
    // The destroyed t9 is absent although it is freed only after the tick.
    EXPECT_EQ(order, (std::vector<std::string>{"t1", "t4", "t7", "t10"}));

    Ticker* late = MakeTicker("late");
    late->onTick = [&order] { order.push_back("late"); };
    manager->SubscribeForUpdate(late);
    // Already a member, so this must neither move t4 to the end nor tick it twice.
    manager->SubscribeForUpdate(tickers[4]);
    order.clear();
    manager->GameUpdate(0.02f);
    EXPECT_EQ(order, (std::vector<std::string>{"t1", "t4", "t7", "t10", "late"}));
    // Takes the first and last of those that left; t9 is not asked about because its memory has
    // been freed.
    for (int i : {0, 11}) EXPECT_FALSE(manager->IsSubscribed(tickers[static_cast<size_t>(i)])) << i;
    EXPECT_TRUE(manager->IsSubscribed(late));

    // Having left the set, t0 loses its old first place and comes back behind late.
    manager->SubscribeForUpdate(tickers[0]);
    order.clear();
    manager->GameUpdate(0.02f);
    EXPECT_EQ(order, (std::vector<std::string>{"t1", "t4", "t7", "t10", "late", "t0"}));
}

struct ScaleCase {
    const char* name;
    float requested;
    float timeScale;
    float fixedStep;
};

// The scale is clamped to 0..1, but the fixed step follows the requested value: 2.0 gives scale 1
// and step 0.02 * 2 = 0.04, and 0.5 gives 0.01. For zero or below the step is 0.02, not zero.
TEST_F(UpdateSetTest, SetTimeScaleClampsTheScaleAndScalesTheFixedStep) {
    const ScaleCase cases[] = {
        {"above one", 2.0f, 1.0f, 0.04f}, {"below zero", -1.0f, 0.0f, 0.02f}, {"half", 0.5f, 0.5f, 0.01f},
        {"pause", 0.0f, 0.0f, 0.02f},     {"resume", 1.0f, 1.0f, 0.02f},
    };
    auto* manager = MakeManager();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An unrelated step is set first, so each expected value has to be written by the call and
        // cannot be left over from the case before.
        Engine::Time::SetFixedDeltaTime(0.123f);
        manager->SetTimeScale(c.requested);
        EXPECT_FLOAT_EQ(Engine::Time::timeScale(), c.timeScale);
        EXPECT_FLOAT_EQ(Engine::Time::fixedDeltaTime(), c.fixedStep);
    }
}

} // namespace
