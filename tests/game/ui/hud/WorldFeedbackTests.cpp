/*
 * Checks the feedback that the HUD shows over the game world: icons flying to a counter, rising
 * texts, progress bars, level badges, requirement bubbles and countdowns. Each fixture registers
 * or loads a small JSON object tree, and the tests then step the world a counted number of frames
 * and look at the result on both sides of a deadline. Flying icons and world texts are inspected
 * through their pools, progress bars through the manager's static map. Most deadlines are given as
 * frames of 1/60 s, so changing a duration or the frame length means working the counts out again.
 */
#include "tests/game/ui/hud/HudFixture.h"

#include <vector>

#include "engine/time/Time.h"
#include "engine/time/Tweens.h"
#include "game/foundation/core/Pool.h"
#include "game/ui/UIFlyingResource.h"
#include "game/ui/UIWorld.h"
#include "game/ui/UIWorldResourceRequirement.h"
#include "game/ui/world/UITextTimer.h"

namespace HudTests {
namespace {

// The scale of 2 differs from the usual 1, so a test can tell an icon restored to its template's
// scale from one merely reset to 1.
constexpr const char* kVisual =
    R"({ "objects": [ { "id": "v", "name": "Visual", "transform": { "scale": [2, 2, 2] } } ] })";

class FlyingResourceTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // Only Gold gets a visual. Stone is left without one, which the warning test relies on.
        database->resourceVisualMap[Resource::Type::Gold] = AddTemplate("visuals/gold", kVisual);
        database->xpVisual = AddTemplate("ui/xp", kVisual);
    }
    // Frames stepped (the call's frame counted as the first) until the count reaches `count`.
    int FramesUntil(const int& counter, int count, int limit = 400) {
        for (int frame = 1; frame <= limit; ++frame) {
            w.Step();
            if (counter >= count) return frame;
        }
        return -1;
    }
    // The icons lying inactive in the prefab's pool. No pool exists until something has been
    // spawned from the prefab, and that case gives an empty list.
    std::vector<Engine::GameObject*> Parked(const Engine::TemplateRef& prefab) {
        std::vector<Engine::GameObject*> parked;
        if (auto* pool = PoolManager::GetPool<Engine::GameObject>(prefab))
            for (auto& p : pool->inactiveObjects) parked.push_back(p.copy.Get());
        return parked;
    }
};

TEST_F(FlyingResourceTest, TheFirstIconLandsAfterOneFlightAndTheLastLeavesStaggered) {
    int single = 0;
    int all = 0;
    UIFlyingResource::SpawnAndFly(
        Resource::Type::Unset, {0.0f, 0.0f}, {3.0f, 4.0f}, 10, [&] { ++single; }, [&] { ++all; }, 1.0f);
    // 1.15 s: 69 float steps of 1/60 s fall just short of it, so the 70th frame lands the first icon.
    EXPECT_EQ(FramesUntil(single, 1), 70);
    // The tenth leaves 0.135 s later and lands at 1.285 s, in the 78th frame.
    EXPECT_EQ(FramesUntil(single, 10), 8);
    EXPECT_EQ(all, 1);
    // Ten further frames show that neither callback fires again after the last landing.
    w.Step(10);
    EXPECT_EQ(single, 10);
    EXPECT_EQ(all, 1);
}

TEST_F(FlyingResourceTest, IconsFlyOnTheInterfaceLayerAndReturnToTheirPoolRestored) {
    UIFlyingResource::SpawnAndFly(Resource::Type::Gold, {0.0f, 0.0f}, {3.0f, 4.0f}, 2, nullptr, nullptr,
                                  1.0f);
    auto* pool = PoolManager::GetPool<Engine::GameObject>(database->resourceVisualMap[Resource::Type::Gold]);
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->activeObjects.size(), 2u);
    Engine::GameObject* icon = pool->activeObjects[0].Get();
    EXPECT_EQ(icon->layer(), 5);
    EXPECT_EQ(icon->transform().parent(), &manager->GetCanvas()->transform());
    // Icons start scattered within 0.075 units of the origin they are given; the small extra
    // allows for float rounding.
    EXPECT_LE(std::hypot(icon->transform().position().x, icon->transform().position().y), 0.075f + 1e-5f);
    // Past 1.0 s it stands on the target, still shrinking until 1.15 s.
    w.Step(61);
    EXPECT_EQ(icon->transform().position(), (Engine::Vector3{3, 4, 0}));
    EXPECT_GT(icon->transform().localScale().x, 0.0f);
    // Brings the total to about 1.52 s, well past the second icon's end at 1.165 s. The first
    // icon's pointer would still be usable, as icons are parked and not destroyed.
    w.StepSeconds(0.5f);
    auto parked = Parked(database->resourceVisualMap[Resource::Type::Gold]);
    EXPECT_EQ(parked.size(), 2u);
    for (auto* p : parked) {
        // The flight changed both the layer and the scale. Without restoring them, the next user
        // of the pool would get an icon on layer 5, shrunk to nothing.
        EXPECT_EQ(p->layer(), 0);
        EXPECT_EQ(p->transform().localScale(), (Engine::Vector3{2, 2, 2}));
    }
}

TEST_F(FlyingResourceTest, TheBattleRewardOfEightIconsLandsOnTheBlockedGoldCounter) {
    SaveController::Inventory().AddResource(Resource::Type::Gold, 1);
    Engine::GameObject* object = w.world.CreateGameObject("Inventory", &manager->transform());
    Engine::RectTransform::Ensure(*object);
    auto* inventory = object->AddComponent<UIInventory>();
    w.Step();
    // From here the row stops following the save. The 25 gold added next is saved at once but
    // stays off the counter, which still reads 1 until icons land.
    inventory->ToggleBlockAutoUpdate(Resource::Type::Gold, true);
    SaveController::Inventory().AddResource(Resource::Type::Gold, 25);
    int single = 0;
    UIFlyingResource::SpawnAndFly(
        Resource::Type::Gold, {1.0f, 0.0f}, {0.0f, 2.0f}, 25 / 3,
        [&] {
            ++single;
            inventory->FakeIncreaseResourceCount(Resource::Type::Gold, 3);
        },
        [&] { inventory->ToggleBlockAutoUpdate(Resource::Type::Gold, false); }, 1.5f);
    // The times scale with the last argument: 1.5 times 1.15 s is 1.725 s, or 103.5 frames, so the
    // landing shows in frame 104. The gap between icons grows likewise from 0.015 s to 0.0225 s.
    EXPECT_EQ(FramesUntil(single, 1), 104) << "1.725 s";
    EXPECT_EQ(single, 1);
    const std::string row = inventory->GetRow(Resource::Type::Gold)->text();
    // The one gold from before plus the first icon's 3.
    EXPECT_NE(row.find(">4<"), std::string::npos) << row;
    EXPECT_EQ(FramesUntil(single, 7), 8) << "the seventh leaves 0.135 s later: 1.86 s";
    // Seven icons have added 21 to the first gold piece: 1 + 21 = 22.
    EXPECT_NE(inventory->GetRow(Resource::Type::Gold)->text().find(">22<"), std::string::npos);
    EXPECT_EQ(FramesUntil(single, 8), 1) << "1.8825 s";
    // Counting alone would reach 1 + 24 = 25. The callback for the whole flight lifts the block in
    // the same frame, and the row then takes the real total of 26.
    EXPECT_NE(inventory->GetRow(Resource::Type::Gold)->text().find(">26<"), std::string::npos)
        << "the saved amount once unblocked";
}

TEST_F(FlyingResourceTest, NoIconsForNothingAndAFrozenClockHoldsTheFlight) {
    int calls = 0;
    UIFlyingResource::SpawnAndFly(
        Resource::Type::Gold, {}, {1.0f, 1.0f}, 0, [&] { ++calls; }, [&] { ++calls; }, 1.0f);
    // A count of zero returns before a pool is made, and the calls check further down shows that
    // neither callback ran.
    EXPECT_EQ(PoolManager::GetPool<Engine::GameObject>(database->resourceVisualMap[Resource::Type::Gold]),
              nullptr);
    scenes->SetTimeScale(0.0f);
    UIFlyingResource::SpawnAndFly(
        Resource::Type::Gold, {}, {1.0f, 1.0f}, 1, [&] { ++calls; }, nullptr, 1.0f);
    // Three seconds of stepping would be more than two flights at normal speed, so an arrival here
    // would mean the flight ignores the time scale.
    w.StepSeconds(3.0f);
    EXPECT_EQ(calls, 0);
    scenes->SetTimeScale(1.0f);
    // The flight carries on from where it was held, and 1.2 s covers its full 1.15 s.
    w.StepSeconds(1.2f);
    EXPECT_EQ(calls, 1);
}

TEST_F(FlyingResourceTest, AnIconWithoutAVisualWarnsAndStillArrivesOnSchedule) {
    int single = 0;
    int all = 0;
    UIFlyingResource::SpawnAndFly(
        Resource::Type::Stone, {}, {1.0f, 1.0f}, 3, [&] { ++single; }, [&] { ++all; }, 1.0f);
    // One warning covers the request, not one for each of its three icons. The callbacks must
    // still run, since a caller may depend on them to unblock its counter.
    EXPECT_EQ(Warnings("no flying icon for resource type 4"), 1);
    EXPECT_EQ(FramesUntil(single, 1), 70);
    // 1.18 s is 70.8 frames, so the second and third icons both land in frame 71, one frame after
    // the first.
    EXPECT_EQ(FramesUntil(all, 1), 1) << "the third leaves 0.03 s later: 1.18 s";
    EXPECT_EQ(single, 3);
}

class WorldTextTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // The component refers to the Text on its own object, so each pooled copy needs that
        // reference pointed at its own label.
        database->worldTextPrefab =
            AddTemplate("ui/world_text", R"({ "objects": [ { "id": "t", "name": "WorldText",
            "components": [ { "type": "RectTransform" }, { "type": "Text" },
                            { "type": "WorldText", "fields": { "textMesh": { "ref": "t", "component": "Text" } } } ] } ] })");
    }
    // The most recently activated text, or null when none is showing. After a second Spawn it
    // returns the newer one, not the text fetched before.
    WorldText* Live() {
        auto* pool = PoolManager::GetPool<WorldText>(database->worldTextPrefab);
        return pool && !pool->activeObjects.empty() ? pool->activeObjects.back().Get() : nullptr;
    }
};

TEST_F(WorldTextTest, TheDefaultColourIsWhiteAndAnExplicitOneKeepsItsHueWithFullAlpha) {
    // A colour with all four parts zero counts as "not given" and becomes white. The {0} in the
    // text is replaced by a sprite tag built from the icon's name.
    WorldText::Spawn("+5{0}", {1, 2, 3}, Engine::Color{0, 0, 0, 0}, 6.0f, "ResourceIcons_Wood", false);
    WorldText* text = Live();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetTextMesh()->color(), Engine::Color::white());
    EXPECT_EQ(text->GetTextMesh()->text(), "+5<sprite=\"Resources_Atlas\" name=\"ResourceIcons_Wood\">");
    EXPECT_EQ(text->GetTextMesh()->characterSpacing, -5.0f);
    EXPECT_EQ(text->GetTextMesh()->fontSize, 6.0f);
    EXPECT_EQ(text->transform().position(), (Engine::Vector3{1, 2, 3}));
    WorldText::Spawn("7", {}, Engine::Color{1, 0, 0, 0.3f}, 5.0f, "", false);
    // Only the alpha changes, from 0.3 to 1; the red stays as passed.
    EXPECT_EQ(Live()->GetTextMesh()->color(), (Engine::Color{1, 0, 0, 1}));
}

TEST_F(WorldTextTest, RisesTwoUnitsFadesAndIsBackInItsPoolAfterOneSecond) {
    WorldText::Spawn("9", {0, 1, 0}, Engine::Color{}, 5.0f, "", false);
    WorldText* text = Live();
    // 45 frames are exactly 0.75 s, the last moment at full alpha. The next 14 reach frame 59,
    // inside the fade and one frame before the end.
    w.Step(45);
    EXPECT_FLOAT_EQ(text->GetTextMesh()->alpha(), 1.0f) << "the fade starts at 0.75 s";
    w.Step(14);
    EXPECT_LT(text->GetTextMesh()->alpha(), 1.0f);
    EXPECT_TRUE(text->gameObject().activeSelf());
    w.Step();
    // Frame 60 completes the rise from y = 1 to y = 3. The text goes back to its pool one frame
    // later, so the final position can still be read here.
    EXPECT_FLOAT_EQ(text->transform().position().y, 3.0f);
    w.Step();
    EXPECT_FALSE(text->gameObject().activeSelf());
    EXPECT_EQ(PoolManager::GetPool<WorldText>(database->worldTextPrefab)->inactiveObjects.size(), 1u);
}

TEST_F(WorldTextTest, AMissingTemplateWarnsAndShowsNothing) {
    database->worldTextPrefab = nullptr;
    WorldText::Spawn("1", {}, Engine::Color{}, 5.0f, "", false);
    EXPECT_TRUE(Logged(Engine::LogLevel::Warning, "no worldTextPrefab"));
    // The request is recorded even though nothing appears, so this count tells how often Spawn was
    // called and not how many texts were shown.
    EXPECT_EQ(WorldText::Spawned().count, 1);
}

class ProgressBarTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // The two bar colours are pure green for the player and pure red for the bot, so a test
        // can tell from the fill which type a bar was made for.
        prefab = AddTemplate("ui/bar", R"({ "objects": [ { "id": "b", "name": "Bar",
            "components": [ { "type": "UIProgressDisplay", "fields": { "progressImage": { "ref": "b/fill", "component": "Image" },
                                                                       "playerBar": [0, 1, 0, 1], "botBar": [1, 0, 0, 1] } } ],
            "children": [ { "id": "fill", "name": "Fill", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] } ] } ] })");
        Load();
        target = &w.world.CreateGameObject("Worker")->transform();
        target->SetPosition({2, 0, 1});
    }
    // Separate from SetUp so that a test can destroy the manager and make another, as a scene
    // change would. It replaces `bars`, and the earlier pointer must not be used after that.
    void Load() {
        Engine::GameObject* object = w.world.CreateGameObject("Bars");
        bars = object->AddComponent<UIProgressDisplayManager>();
        bars->progressBarPrefab = prefab;
    }
    // Reads the first entry of the static map, so a call to DisplayProgress must have made a bar
    // before this is used.
    UIProgressDisplay* Bar() { return UIProgressDisplayManager::progressBarMap.at(0).bar.Get(); }
    Engine::Image* Fill() { return Bar()->progressImage.Get(); }
    Engine::TemplateRef prefab;
    UIProgressDisplayManager* bars = nullptr;
    Engine::Transform* target = nullptr;
};

TEST_F(ProgressBarTest, CallsWithinTheDelayMoveOneBarWhichHidesAfterTheLastAndKeepsItsFirstColour) {
    bars->DisplayProgress(target, 0.25f, UIProgressDisplay::Type::Player);
    w.Step(6);
    bars->DisplayProgress(target, 0.5f, UIProgressDisplay::Type::Player);
    // The same target reuses its entry, and the new progress is on the bar at once, before any
    // frame is stepped.
    EXPECT_EQ(UIProgressDisplayManager::progressBarMap.size(), 1u);
    EXPECT_FLOAT_EQ(Fill()->fillAmount(), 0.5f);
    w.Step();
    // The bar stands 3 units above its target, which is at (2, 0, 1).
    EXPECT_EQ(Bar()->transform().position(), (Engine::Vector3{2, 3, 1}));
    // Twelve float steps of 1/60 s leave a sliver of the 0.2 s, so the bar hides in the 13th frame.
    w.Step(11);
    EXPECT_TRUE(Bar()->gameObject().activeSelf());
    w.Step();
    EXPECT_FALSE(Bar()->gameObject().activeSelf()) << "0.2 s after the last call";
    bars->DisplayProgress(target, 0.1f, UIProgressDisplay::Type::Bot);
    EXPECT_TRUE(Bar()->gameObject().activeSelf());
    // The call was for a Bot, yet the fill is still the player's green: the colour is chosen when
    // a bar is made, not when it is shown again.
    EXPECT_EQ(Fill()->color(), (Engine::Color{0, 1, 0, 1}));
}

TEST_F(ProgressBarTest, ABarLostWithItsSceneIsMadeAnewAndDestroyedTargetsAreDropped) {
    bars->DisplayProgress(target, 0.3f, UIProgressDisplay::Type::Bot);
    // The map is static and outlives the manager, so its entry for this target is still there when
    // the second manager is asked for a bar.
    w.world.Destroy(&bars->gameObject());
    w.Step();
    Load();
    bars->DisplayProgress(target, 0.4f, UIProgressDisplay::Type::Bot);
    ASSERT_NE(Bar(), nullptr);
    EXPECT_TRUE(Bar()->gameObject().activeSelf());
    EXPECT_EQ(Fill()->color(), (Engine::Color{1, 0, 0, 1}));
    w.world.Destroy(&target->gameObject());
    // Destroying the target is noticed while stepping, and its entry then leaves the map without a
    // further call to DisplayProgress.
    w.Step(2);
    EXPECT_TRUE(UIProgressDisplayManager::progressBarMap.empty());
}

TEST_F(ProgressBarTest, AManagerWithoutATemplateWarnsAndShowsNothing) {
    bars->progressBarPrefab = nullptr;
    bars->DisplayProgress(target, 0.3f, UIProgressDisplay::Type::Player);
    bars->DisplayProgress(target, 0.4f, UIProgressDisplay::Type::Player);
    EXPECT_TRUE(UIProgressDisplayManager::progressBarMap.empty());
    EXPECT_EQ(Warnings("progressBarPrefab"), 1) << "not again at every frame of the work";
}

class WorldBadgeTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        w.Load(R"({ "objects": [ { "id": "world", "name": "WorldUI",
            "components": [ { "type": "UIWorld", "fields": { "uiLevelRequirement": { "ref": "world/badge", "component": "UIWorldLevelRequirement" } } } ],
            "children": [ { "id": "badge", "name": "Badge",
                "components": [ { "type": "UIWorldLevelRequirement", "fields": { "holder": { "ref": "world/badge/holder" },
                    "levelText": { "ref": "world/badge/holder/level", "component": "Text" },
                    "levelState": { "ref": "world/badge/holder/level" }, "comingSoonState": { "ref": "world/badge/holder/soon" } } } ],
                "children": [ { "id": "holder", "name": "Holder", "children": [
                    { "id": "level", "name": "Level", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
                    { "id": "soon", "name": "Soon" } ] } ] } ] } ] })");
        ui = w.world.FindObjectOfType<UIWorld>();
        badge = ui->uiLevelRequirement.Get();
        // Twenty frames, a third of a second, let the badge finish its start-up before a test
        // looks at it.
        w.Step(20);
        target = &w.world.CreateGameObject("Building")->transform();
        target->SetPosition({4, 0, 0});
    }
    bool Up() { return badge->holder->activeSelf(); }
    UIWorld* ui = nullptr;
    UIWorldLevelRequirement* badge = nullptr;
    Engine::Transform* target = nullptr;
};

TEST_F(WorldBadgeTest, StartsHiddenStaysUpWhileShownAndScalesOutTwoSecondsAfterTheLastShow) {
    EXPECT_FALSE(Up());
    // Three seconds of calls, longer than the two-second hold, so the badge stays up only because
    // each call starts the hold again.
    for (int i = 0; i < 180; ++i) {
        ui->ShowLevelRequirement(target, 4);
        w.Step();
    }
    EXPECT_TRUE(Up());
    EXPECT_EQ(badge->levelText->text(), "4");
    EXPECT_EQ(badge->transform().position(), (Engine::Vector3{4, 3, 0}));
    target->SetPosition({5, 0, 0});
    // With the frame stepped after the last call this makes 120 frames, the full two seconds, at
    // which the badge still counts as active. The next two frames carry it over the limit.
    w.Step(119);
    EXPECT_EQ(badge->transform().position(), (Engine::Vector3{5, 3, 0})) << "follows its target";
    EXPECT_TRUE(badge->IsActive());
    w.Step(2);
    EXPECT_FALSE(badge->IsActive());
    // IsActive turns false when the scaling out begins, while the holder is switched off only when
    // it ends, so the second check needs this extra quarter second.
    w.StepSeconds(0.25f);
    EXPECT_FALSE(Up());
}

TEST_F(WorldBadgeTest, ANegativeLevelShowsTheComingSoonSign) {
    ui->ShowLevelRequirement(target, -1);
    EXPECT_TRUE(badge->comingSoonState->activeSelf());
    EXPECT_FALSE(badge->levelState->activeSelf());
    // Showing a real level afterwards must switch both signs back, as the one badge serves both
    // cases.
    ui->ShowLevelRequirement(target, 3);
    EXPECT_FALSE(badge->comingSoonState->activeSelf());
    EXPECT_TRUE(badge->levelState->activeSelf());
}

class BubbleTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // Registered before the scene is loaded, because the bubble's JSON refers to this template
        // by its id.
        AddTemplate(
            "ui/line",
            R"({ "objects": [ { "id": "l", "name": "Line", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] })");
        w.Load(R"({ "objects": [ { "id": "bubble", "name": "Bubble",
            "components": [ { "type": "UIWorldResourceRequirement", "fields": { "requirementTextMeshPrefab": { "template": "ui/line" },
                                                                               "requirementHolder": { "ref": "bubble/root/holder", "component": "RectTransform" } } } ],
            "children": [ { "id": "root", "name": "Root", "components": [ { "type": "RectTransform" } ],
                "children": [ { "id": "holder", "name": "Holder", "components": [ { "type": "RectTransform" }, { "type": "HorizontalLayoutGroup" } ] } ] } ] } ] })");
        bubble = w.world.FindObjectOfType<UIWorldResourceRequirement>();
        // The holder's parent is the object that is scaled and switched on and off, not the
        // bubble's own object.
        root = bubble->requirementHolder->transform().parent();
    }
    UIWorldResourceRequirement* bubble = nullptr;
    Engine::Transform* root = nullptr;
};

TEST_F(BubbleTest, ListsOnlyTheMissingAmountsAndScalesOutWhenNothingIsMissing) {
    EXPECT_FALSE(root->gameObject().activeSelf());
    std::vector<Resource> req{{Resource::Type::Wood, 0}, {Resource::Type::Stone, 5}};
    bubble->UpdateRequirements(&req);
    EXPECT_TRUE(bubble->IsShown());
    EXPECT_TRUE(root->gameObject().activeSelf());
    // A requirement of zero still has a line, kept inactive. That is why GetLine can be
    // dereferenced for Wood here.
    EXPECT_FALSE(bubble->GetLine(Resource::Type::Wood)->gameObject().activeSelf());
    EXPECT_TRUE(bubble->GetLine(Resource::Type::Stone)->gameObject().activeSelf());
    EXPECT_EQ(bubble->GetLine(Resource::Type::Stone)->text(),
              "<size=56><sprite=\"Resources_Atlas\" name=\"ResourceIcons_Stone\"></size><br>5");
    w.StepSeconds(0.25f);
    // The full size after scaling in is 0.0125, not 1, so the bubble's world scale is set by the
    // animation.
    EXPECT_FLOAT_EQ(root->localScale().x, 0.0125f);
    req = {{Resource::Type::Wood, 0}, {Resource::Type::Stone, 0}};
    bubble->UpdateRequirements(&req);
    EXPECT_FALSE(bubble->GetLine(Resource::Type::Stone)->gameObject().activeSelf());
    EXPECT_FALSE(bubble->IsShown());
    w.StepSeconds(0.2f);
    // IsShown turns false at once, but the root stays active while it scales out: still on after
    // 0.2 s, off by 0.25 s.
    EXPECT_TRUE(root->gameObject().activeSelf());
    w.StepSeconds(0.05f);
    EXPECT_FALSE(root->gameObject().activeSelf());
}

TEST_F(BubbleTest, AnEmptyListHidesTheBubble) {
    std::vector<Resource> req{{Resource::Type::Gold, 2}};
    bubble->UpdateRequirements(&req);
    ASSERT_TRUE(bubble->IsShown());
    // A null list is accepted and means that nothing is required.
    bubble->UpdateRequirements(nullptr);
    EXPECT_FALSE(bubble->IsShown());
}

// `shown` is the label expected with `seconds` left; `name` becomes the suffix of the test's name,
// so it must be unique and made of letters, digits or underscores.
struct TimerCase {
    const char* name;
    float seconds;
    const char* shown;
};
class TextTimerTest : public HudTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TextTimerTest, ShowsWholeMinutesAndTwoDigitSeconds) {
    Engine::GameObject* object = w.world.CreateGameObject("Timer");
    auto* timer = object->AddComponent<UITextTimer>();
    timer->text = NewText("Label", &object->transform());
    int ups = 0;
    // One frame is added because the step below takes it off again, leaving the case's own time.
    // 75.4 s then shows as 1:15 and 5.2 s as 0:05, so the fraction is dropped and not rounded.
    timer->InitTimer(GetParam().seconds + 1.0f / 60.0f, 0.0f, 0.0f, [&] { ++ups; });
    w.Step();
    EXPECT_EQ(timer->text->text(), GetParam().shown);
    EXPECT_EQ(ups, 0);
}

const TimerCase kTimerCases[] = {{"OverAMinute", 75.4f, "1:15"}, {"UnderTenSeconds", 5.2f, "0:05"}};
INSTANTIATE_TEST_SUITE_P(Table, TextTimerTest, ::testing::ValuesIn(kTimerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudTest, ATimerRunningOutShowsZeroAndCallsBackOnce) {
    Engine::GameObject* object = w.world.CreateGameObject("Timer");
    auto* timer = object->AddComponent<UITextTimer>();
    timer->text = NewText("Label", &object->transform());
    int ups = 0;
    timer->InitTimer(0.5f, 0.0f, 0.0f, [&] { ++ups; });
    // Runs twice the timer's length, so a callback repeated after zero, or a label going below
    // 0:00, would show.
    w.StepSeconds(1.0f);
    EXPECT_EQ(timer->text->text(), "0:00");
    EXPECT_EQ(ups, 1);
}

} // namespace
} // namespace HudTests
