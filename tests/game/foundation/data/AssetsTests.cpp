/*
 * Exercises the shared, callback-driven asset cache with engine templates standing in for levels.
 * A load is requested first and completes only as the headless world is stepped, so the tests act
 * in the gap between the two: they add or remove callbacks, unload, or load again. The cache's
 * loader and handles are static, so the fixture resets them around each test and installs a loader
 * that counts its runs. Two records carry the evidence: loads per id, and callbacks in the order
 * they ran.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Template.h"
#include "game/foundation/data/Assets.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using Level = Engine::Template;
using LevelAssets = Assets<Level>;

class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        LevelAssets::ResetForTests();
        LevelAssets::loader = [this](const std::string& id) -> std::shared_ptr<const Level> {
            // Counted before the throw below, so a failed attempt shows up in the count as well.
            ++loads[id];
            if (id == "broken") throw Engine::LoadError("broken.json: not a template");
            return std::make_shared<const Level>(id, id + ".json", nlohmann::json::object());
        };
    }
    // The loader captures this fixture, so it has to be dropped from the static cache before the
    // fixture is destroyed.
    void TearDown() override { LevelAssets::ResetForTests(); }

    // Builds a callback that logs "tag:id", or "tag:none" when it is handed a null asset, so one
    // list shows who was called, with what and in which order.
    LevelAssets::Callback Record(const std::string& tag) {
        return LevelAssets::MakeCallback([this, tag](std::shared_ptr<const Level> level) {
            calls.push_back(tag + ":" + (level ? level->id() : "none"));
        });
    }

    TestSupport::HeadlessWorld hw;
    std::map<std::string, int> loads;
    std::vector<std::string> calls;
};

// The second request joins the load already under way, so the loader runs once and both results
// point to the same asset.
TEST_F(AssetsTest, TwoLoadsBeforeCompletionShareOneLoadAndCallBackInOrderOnce) {
    auto first = LevelAssets::LoadAsync({"level_01"}, Record("a"));
    auto second = LevelAssets::LoadAsync({"level_01"}, Record("b"));
    EXPECT_TRUE(calls.empty());
    hw.Step(3);
    EXPECT_EQ(loads["level_01"], 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:level_01", "b:level_01"}));
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_EQ(second.Result().status, AsyncOperationStatus::Succeeded);
    EXPECT_EQ(first.Result().asset, second.Result().asset);
}

TEST_F(AssetsTest, LoadAfterCompletionCallsBackBeforeReturning) {
    LevelAssets::LoadAsync({"level_01"});
    hw.Step(2);
    LevelAssets::LoadAsync({"level_01"}, Record("late"));
    // No step is taken after the second request: a finished asset is delivered inside LoadAsync
    // itself, so callers must be ready for their callback to run before the task is returned.
    EXPECT_EQ(calls, (std::vector<std::string>{"late:level_01"}));
    EXPECT_EQ(loads["level_01"], 1);
}

// Unloading cannot stop a running load. It drops the waiting callbacks at once, and the handle is
// gone once the world has been stepped.
TEST_F(AssetsTest, UnloadDuringTheLoadCallsNobodyAndReleasesTheAsset) {
    LevelAssets::LoadAsync({"level_01"}, Record("a"));
    LevelAssets::Unload({"level_01"});
    hw.Step(2);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(LevelAssets::handles.empty());
    // A new load starts afresh once the old one was released.
    LevelAssets::LoadAsync({"level_01"}, Record("b"));
    hw.Step(2);
    EXPECT_EQ(loads["level_01"], 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"b:level_01"}));
}

// The new request arrives before the release has taken effect, so it cancels the release and takes
// over the running load. Callback "a" stays dropped, because the unload had already removed it.
TEST_F(AssetsTest, ReloadDuringAPendingReleaseReusesTheRunningLoad) {
    LevelAssets::LoadAsync({"level_01"}, Record("a"));
    LevelAssets::Unload({"level_01"});
    auto task = LevelAssets::LoadAsync({"level_01"}, Record("b"));
    hw.Step(2);
    EXPECT_EQ(loads["level_01"], 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"b:level_01"}));
    ASSERT_TRUE(task.IsCompleted());
    ASSERT_NE(task.Result().asset, nullptr);
}

TEST_F(AssetsTest, RemovedCallbackIsNotCalled) {
    // Kept in a variable so that the callback handed to RemoveCallback is the one that was
    // registered.
    auto removed = Record("removed");
    LevelAssets::LoadAsync({"level_01"}, removed);
    LevelAssets::LoadAsync({"level_01"}, Record("kept"));
    LevelAssets::RemoveCallback({"level_01"}, removed);
    hw.Step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"kept:level_01"}));
}

TEST_F(AssetsTest, AListYieldsTheAssetsInListOrder) {
    // The ids are out of alphabetical order, so a result sorted by id would fail here.
    auto task = LevelAssets::LoadAsync(std::vector<AssetReference>{{"c"}, {"a"}, {"b"}});
    hw.Step(4);
    ASSERT_TRUE(task.IsCompleted());
    const auto& levels = task.Result();
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[0]->id(), "c");
    EXPECT_EQ(levels[1]->id(), "a");
    EXPECT_EQ(levels[2]->id(), "b");
}

TEST_F(AssetsTest, AFailedLoadIsReportedAsAFailure) {
    auto task = LevelAssets::LoadAsync({"broken"}, Record("waiting"));
    hw.Step(3);
    // Callbacks waiting on a load that fails are not run; the failure reaches the caller through
    // the task's status and a log entry.
    EXPECT_TRUE(calls.empty());
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result().status, AsyncOperationStatus::Failed);
    EXPECT_EQ(task.Result().asset, nullptr);
    EXPECT_TRUE(hw.log->Contains("Failed to load asset \"broken\""));
    // Not retried; a later caller hears at once that there is nothing.
    LevelAssets::LoadAsync({"broken"}, Record("late"));
    EXPECT_EQ(calls, (std::vector<std::string>{"late:none"}));
    EXPECT_EQ(loads["broken"], 1);
}

TEST_F(AssetsTest, DefaultLoaderReadsTemplatesOfTheWorld) {
    // Removes the fixture's counting loader, which leaves the default one that looks ids up among
    // the world's templates.
    LevelAssets::ResetForTests();
    hw.world.templates().Add("levels/test", nlohmann::json{{"name", "Test"}});
    auto task = LevelAssets::LoadAsync({"levels/test"});
    auto missing = LevelAssets::LoadAsync({"levels/none"});
    hw.Step(2);
    ASSERT_TRUE(task.IsCompleted());
    ASSERT_NE(task.Result().asset, nullptr);
    EXPECT_EQ(task.Result().asset->id(), "levels/test");
    ASSERT_TRUE(missing.IsCompleted());
    EXPECT_EQ(missing.Result().status, AsyncOperationStatus::Failed);
}

} // namespace
