/*
 * Drives the objective controller through selection, start, completion, claim and abort, and
 * checks the listener and the content loader that work beside it. The controller takes the first
 * list entry whose id is not among the player's completed ids, starts it, and announces completion
 * in a later frame. Claiming stores the id, which lets the next start move on. Player and
 * analytics records are shared static state, so tests set them before starting an objective. The
 * loader tests write JSON records to a temporary directory and read them back through the asset
 * store.
 */
#include "game/progression/ObjectiveController.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/AssetStore.h"
#include "game/foundation/data/GameDataRegistration.h"
#include "game/progression/ObjectiveListener.h"
#include "tests/game/progression/ObjectiveTestScene.h"

namespace ObjectiveTests {
namespace {

TEST_F(ObjectiveTest, SelectsTheFirstEntryWhoseIdIsNotCompletedSkippingEmptyIds) {
    Player().completedObjectives = {"a"};
    // Index 0 has an empty id and index 1 is completed, so the search ends at index 2.
    UseList({Gain("", Resource::Type::Wood, 5), Gain("a", Resource::Type::Wood, 5), Gain("b", Resource::Type::Wood, 5)});
    ASSERT_TRUE(controller->FindNextObjective());
    EXPECT_EQ(controller->GetCurrentObjectiveIndex(), 2);
    EXPECT_EQ(controller->GetCurrentObjective()->data->objectiveId, "b");

    // Once the list is exhausted, the earlier selection is cleared as well: the current objective
    // is null and the index is -1.
    Player().completedObjectives = {"a", "b"};
    EXPECT_FALSE(controller->FindNextObjective());
    EXPECT_EQ(controller->GetCurrentObjective(), nullptr);
    EXPECT_EQ(controller->GetCurrentObjectiveIndex(), -1);
}

// Derives directly from ObjectiveData, so it matches none of the concrete kinds the controller can
// turn into an objective.
struct NoKindData : ObjectiveData {};

TEST_F(ObjectiveTest, PassesOverAnEntryOfNoKnownKindOrAnEmptyEntryWithAnError) {
    UseList({Entry<NoKindData>("odd"), nullptr, Gain("b", Resource::Type::Wood, 5)});
    ASSERT_TRUE(controller->FindNextObjective());
    EXPECT_EQ(controller->GetCurrentObjectiveIndex(), 2);
    // One error comes from the unknown kind and one from the null entry. Neither stops the search
    // from reaching index 2.
    EXPECT_EQ(w.log->Count(Engine::LogType::Error), 2u);

    UseList({Entry<NoKindData>("odd")});
    EXPECT_FALSE(controller->FindNextObjective());
    // Starting with nothing selected must be harmless, and must not report a level start.
    controller->StartObjective();
    EXPECT_TRUE(Lines("Analytics").empty());
}

TEST_F(ObjectiveTest, StartsInOrderAndReportsTheSavedAnalyticsLevel) {
    // The player already has the target level, so the objective completes during its own start.
    // The completed flag therefore differs between the two events, which shows on which side of
    // the start each one is raised.
    Player().level = 2;
    UseList({Reach("win", 2)});
    ObjectiveController::OnBeforeObjectiveStarted.Add([this] {
        Engine::Log::Debug("Trace", std::string("before completed=") +
                                        (controller->GetCurrentObjective()->IsCompleted() ? "1" : "0"));
    });
    ObjectiveController::OnObjectiveStarted.Add([this] {
        Engine::Log::Debug("Trace", std::string("started completed=") +
                                        (controller->GetCurrentObjective()->IsCompleted() ? "1" : "0"));
    });
    ASSERT_TRUE(controller->TryStartNextObjective());
    std::vector<std::string> trace;
    // Both handlers write to the same log as the controller, so one list gives the order across
    // the channels.
    for (const auto& entry : w.log->entries) trace.push_back(entry.channel + ": " + entry.message);
    const std::vector<std::string> expected = {"Trace: before completed=0", "Objectives: started win (index 0)",
                                               "Trace: started completed=1", "Analytics: level_start 1"};
    EXPECT_EQ(trace, expected);
}

// Raises a wood gain in its own update of one chosen frame.
class GainProbe : public Engine::Component {
public:
    int64_t atFrame = -1;
    void Update() override {
        if (Engine::Time::frameCount() == atFrame) GameEvents::OnResourceAmountChangedBy.Invoke(Resource::Type::Wood, 5);
    }
};

struct NoticeCase {
    const char* name;
    bool probeFirst;
};

// Runs the same test with the probe updating before and after the controller, since the frame of
// the notice must not depend on that order.
class CompletionNotice : public ObjectiveTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(CompletionNotice, ComesInTheFrameAfterTheConditionIsMetAndOnlyOnce) {
    GainProbe* probe = nullptr;
    if (GetParam().probeFirst) {
        // Updates run in creation order: a probe made before the controller runs first.
        w.world.Destroy(&controller->gameObject());
        probe = w.world.CreateGameObject("Probe")->AddComponent<GainProbe>();
        controller = w.world.CreateGameObject("Objectives2")->AddComponent<ObjectiveController>();
        // The global pointer has to follow the replacement, because the controller it referred to
        // was destroyed above.
        The::ObjectiveController = controller;
    } else {
        probe = w.world.CreateGameObject("Probe")->AddComponent<GainProbe>();
    }
    w.Step(2);
    StartOnly(Gain("wood", Resource::Type::Wood, 5));
    std::vector<int64_t> noticed;
    ObjectiveController::OnObjectiveCompleted.Add([&] { noticed.push_back(Engine::Time::frameCount()); });
    // If the current frame is 20, the gain comes in frame 23 and the notice is expected in frame
    // 24. Ten steps run well past that, so a repeated notice would add a second element to the
    // vector.
    probe->atFrame = Engine::Time::frameCount() + 3;
    w.Step(10);
    EXPECT_EQ(noticed, std::vector<int64_t>{probe->atFrame + 1});
}

INSTANTIATE_TEST_SUITE_P(UpdateOrders, CompletionNotice,
                         ::testing::Values(NoticeCase{"ProbeBeforeController", true},
                                           NoticeCase{"ProbeAfterController", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectiveTest, AnObjectiveCompletedAtItsStartIsNoticedInTheNextFrame) {
    // The saved counter already equals the target of 5, so the start itself completes the
    // objective. The notice still waits for the next update, which gives callers time to finish
    // their work after starting it.
    Player().currentObjectiveIntValue = 5;
    int notices = 0;
    ObjectiveController::OnObjectiveCompleted.Add([&] { ++notices; });
    StartOnly(Gain("wood", Resource::Type::Wood, 5));
    EXPECT_EQ(notices, 0);
    w.Step(1);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(Lines("Objectives").back(), "completed wood");
}

TEST_F(ObjectiveTest, ClaimingSavesTheIdResetsTheCounterAndMovesTheAnalyticsLevelWithoutWritingTheStore) {
    // The shared fixture does not reset the preferences, and a key left by another test would
    // upset the HasKey checks at the end.
    Engine::PlayerPrefs::ResetForTests();
    Player().currentObjectiveIntValue = 5;
    UseList({Gain("first", Resource::Type::Wood, 5), Gain("second", Resource::Type::Stone, 5)});
    ASSERT_TRUE(controller->TryStartNextObjective());
    Objective* first = controller->GetCurrentObjective();
    ASSERT_TRUE(first->IsCompleted());
    first->ClaimObjective();
    EXPECT_TRUE(first->IsClaimed());
    // A claim records the id and clears the counter together. Without the clearing, the second
    // objective would begin with the 5 gained for the first.
    EXPECT_EQ(Player().completedObjectives, std::vector<std::string>{"first"});
    EXPECT_EQ(Player().currentObjectiveIntValue, 0);
    EXPECT_EQ(SaveController::General().analyticsLevel, 0);

    ASSERT_TRUE(controller->TryStartNextObjective());
    EXPECT_EQ(controller->GetCurrentObjectiveIndex(), 1);
    // The first start reports 1. The claim leaves 0 in the general save, and both the completion
    // and the following start report that new value.
    const std::vector<std::string> analytics = {"level_start 1", "level_complete 0", "level_start 0"};
    EXPECT_EQ(Lines("Analytics"), analytics);
    // The claim changes the records in memory. Neither save key appears in the preferences as a
    // result.
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(SaveController::PLAYER_SAVE_KEY));
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(SaveController::GENERAL_SAVE_KEY));
}

TEST_F(ObjectiveTest, AbortingOrDestroyingTheControllerStopsTheRunningObjectiveCounting) {
    StartOnly(Gain("wood", Resource::Type::Wood, 50));
    Change(Resource::Type::Wood, 2);
    controller->AbortCurrentObjective();
    // A second abort with nothing running must do no harm. The counter keeps the 2 gained before
    // the abort, while the later gain is not added.
    controller->AbortCurrentObjective();
    Change(Resource::Type::Wood, 2);
    EXPECT_EQ(Player().currentObjectiveIntValue, 2);

    controller->TryStartNextObjective();
    // The objective is running again here, so destroying its controller has to remove the resource
    // handler too.
    w.world.Destroy(&controller->gameObject());
    w.Step(1);
    Change(Resource::Type::Wood, 2);
    EXPECT_EQ(Player().currentObjectiveIntValue, 2);
    EXPECT_FALSE(GameEvents::OnResourceAmountChangedBy.HasListeners());
}

TEST_F(ObjectiveTest, DebugCompletingAllMarksEveryIdAndStopsCounting) {
    UseList({Gain("a", Resource::Type::Wood, 50), Gain("b", Resource::Type::Wood, 50)});
    controller->TryStartNextObjective();
    // Covers the running objective and the one not yet started. The wood gain that follows leaves
    // the counter at 0, so the running one no longer listens.
    controller->DebugCompleteAllObjectives();
    Change(Resource::Type::Wood, 2);
    EXPECT_EQ(Player().currentObjectiveIntValue, 0);
    EXPECT_EQ(Player().completedObjectives, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(controller->TryStartNextObjective());
}

// The list loader of the content pack, on files written for the test.
class ObjectiveListFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes that run at the same time out of
        // each other's directories.
        dir = std::filesystem::temp_directory_path() /
              ("bonehold-objectives-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "data" / "objectives");
        w.world.SetContentDirectory(dir.string());
        RegisterGameData(w.world.assets());
        Write("objectives/gather", R"({"type": "ResourceObjectiveData",
            "fields": {"objectiveId": "gather", "resource": {"type": 3, "amount": 5}}})");
        // A valid record that is not an objective, used to show that a list checks the type of
        // what it refers to.
        Write("tools/axe", R"({"type": "ToolData", "fields": {"toolType": 1}})");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& id, const std::string& text) {
        // An id such as "objectives/gather" contains a folder, which must exist before the stream
        // can create the file.
        std::filesystem::create_directories((dir / "data" / id).parent_path());
        std::ofstream(dir / "data" / (id + ".json")) << text;
    }
    std::filesystem::path dir;
    TestSupport::HeadlessWorld w;
};

struct BadEntryCase {
    const char* name;
    // JSON text placed in the list behind one valid entry.
    const char* entry;
};

class ObjectiveListEntries : public ObjectiveListFile, public ::testing::WithParamInterface<BadEntryCase> {};

TEST_P(ObjectiveListEntries, RejectsAnEntryThatIsNoObjectiveNamingItsPlace) {
    // The valid entry takes index 0, so the error has to name index 1. This shows that the
    // reported place is that of the bad entry and not just the start of the list.
    Write("objectives/list", std::string(R"({"type": "ObjectiveListData", "fields": {"objectives": [
        {"asset": "objectives/gather"}, )") + GetParam().entry + "]}}");
    try {
        w.world.assets().Get<ObjectiveListData>("objectives/list");
        FAIL() << "loaded";
    } catch (const Engine::LoadError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("objectives/list.json: /fields/objectives/1: "), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, ObjectiveListEntries,
                         ::testing::Values(BadEntryCase{"Null", "null"},
                                           BadEntryCase{"AnotherRecordType", R"({"asset": "tools/axe"})"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectiveListFile, LoadsTheEntriesOfEachKindInOrder) {
    Write("objectives/win", R"({"type": "LevelObjectiveData", "fields": {"objectiveId": "win", "targetLevel": 2}})");
    Write("objectives/list", R"({"type": "ObjectiveListData", "fields": {"objectives": [
        {"asset": "objectives/win"}, {"asset": "objectives/gather"}]}})");
    const auto list = w.world.assets().Get<ObjectiveListData>("objectives/list");
    ASSERT_EQ(list->objectives.size(), 2u);
    // The cast proves that the loader created the concrete kind. The gather record was written
    // before the win record, so the result follows the list's order and not the order of writing.
    EXPECT_NE(dynamic_cast<const LevelObjectiveData*>(list->objectives[0].get()), nullptr);
    EXPECT_EQ(list->objectives[1]->objectiveId, "gather");
}

TEST_F(ObjectiveTest, ListenerFiresEachCompletedEntryOnceLastEntryFirst) {
    Player().completedObjectives = {"x"};
    auto* listener = w.world.CreateGameObject("Listener")->AddComponent<ObjectiveListener>();
    std::vector<std::string> fired;
    for (const char* id : {"x", "y", ""}) {
        ObjectiveListener::ObjectiveCompleteEvent entry;
        entry.objectiveId = id;
        // The id is captured by value because the loop variable changes, while the results go to
        // the one shared vector.
        entry.onCompleted.AddListener([&fired, id] { fired.push_back(std::string("fired:") + id); });
        listener->events.push_back(std::move(entry));
    }
    UseList({Gain("y", Resource::Type::Wood, 5), Gain("z", Resource::Type::Wood, 5)});
    w.Step(1);
    // An empty id counts as completed. The entries are x, y and the empty one, and going from the
    // back gives the empty id first and then x, while y stays waiting.
    EXPECT_EQ(fired, (std::vector<std::string>{"fired:", "fired:x"}));

    // Starting y does not fire its entry, because y is not yet among the completed ids. After the
    // claim, the next start finds it there.
    controller->TryStartNextObjective();
    EXPECT_EQ(fired.size(), 2u);
    controller->GetCurrentObjective()->ClaimObjective();
    controller->TryStartNextObjective();
    // One more start must not fire y again. Entries that fired are removed, which is why the list
    // ends up empty.
    controller->TryStartNextObjective();
    w.Step(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"fired:", "fired:x", "fired:y"}));
    EXPECT_TRUE(listener->events.empty());
}

TEST_F(ObjectiveTest, ADisabledListenerDoesNotFire) {
    Player().completedObjectives = {"y"};
    auto* listener = w.world.CreateGameObject("Listener")->AddComponent<ObjectiveListener>();
    int fired = 0;
    ObjectiveListener::ObjectiveCompleteEvent entry;
    entry.objectiveId = "later";
    entry.onCompleted.AddListener([&fired] { ++fired; });
    listener->events.push_back(std::move(entry));
    // The listener runs once while "later" is still open, so its entry is left waiting when the
    // listener is disabled.
    w.Step(1);
    listener->SetEnabled(false);
    Player().completedObjectives.push_back("later");
    StartOnly(Gain("z", Resource::Type::Wood, 5));
    EXPECT_EQ(fired, 0);
    // Disabling removes the subscription itself, so a start has no handler of this listener left
    // to call.
    EXPECT_FALSE(ObjectiveController::OnBeforeObjectiveStarted.HasListeners());
}

} // namespace
} // namespace ObjectiveTests
