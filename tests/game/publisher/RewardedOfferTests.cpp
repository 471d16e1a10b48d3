/*
 * Checks the HUD offer that pays a resource the player lacks for the running building objective in
 * return for a rewarded ad. The first table tests the choice of resource alone. The other tests
 * build a small base, an objective controller and the HUD scene, start an objective and step
 * frames to watch the offer appear, time out or pay. Save data, remote configuration and ads are
 * static state, so tests change them after Start() and before the action they check.
 */
#include "engine/camera/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/base/buildings/BaseManager.h"
#include "game/base/buildings/Building.h"
#include "game/base/buildings/BuildingUpgrade.h"
#include "game/base/buildings/InteractionArea.h"
#include "game/base/controls/CameraManager.h"
#include "game/foundation/data/ObjectiveData.h"
#include "game/foundation/data/ObjectiveListData.h"
#include "game/progression/ObjectiveController.h"
#include "game/ui/UIInventory.h"
#include "game/ui/hud/UIRewardedOffer.h"
#include "tests/game/publisher/RewardedFixture.h"
#include "tests/support/game/BuildingTestScene.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace RewardedTest {
namespace {

using HalvaneSpace::HalvaneManager;
using Type = Resource::Type;

// One row of the choice: what is needed, what is held, the bonus on top and the expected result,
// where an empty offer means that none may be made.
struct ChoiceCase {
    const char* name;
    std::vector<Resource> requirements;
    std::vector<Resource> held;
    int bonus;
    std::optional<Resource> offer;
};

class OfferChoice : public ::testing::TestWithParam<ChoiceCase> {
protected:
    // The inventory is static save data, so it is reset on both sides of a case; otherwise wood
    // held by one row would shrink the next row's shortfall.
    void SetUp() override { SaveController::ResetForTests(); }
    void TearDown() override { SaveController::ResetForTests(); }
};

TEST_P(OfferChoice, TheOfferIsTheLackingEntryWhoseShortfallGrowsOverTheOneBeforeItWithTheBonus) {
    const ChoiceCase& c = GetParam();
    for (const Resource& r : c.held) SaveController::Inventory().AddResource(r.type, r.amount);
    const std::optional<Resource> offer = UIRewardedOffer::ChooseOffer(c.requirements, SaveController::Inventory(), c.bonus);
    ASSERT_EQ(offer.has_value(), c.offer.has_value());
    if (!offer) return;
    EXPECT_EQ(offer->type, c.offer->type);
    EXPECT_EQ(offer->amount, c.offer->amount);
}

// With 40 wood needed, 10 held and a bonus of 50 the offer is 40 + 50 = 90, not 30 + 50. A need of
// 45 gives 95, rounded up to 100. In the three-entry row wood wins with 30 although gold lacks 50,
// since it is compared with the 20 of the stone just before it. Bonuses of -40 and -100 give 0 and
// -60, and neither is offered.
const ChoiceCase ChoiceCases[] = {
    {"FullAmountPlusBonus", {{Type::Wood, 40}}, {{Type::Wood, 10}}, 50, Resource{Type::Wood, 90}},
    {"RoundedUpToTen", {{Type::Wood, 45}}, {}, 50, Resource{Type::Wood, 100}},
    {"FirstEntryKeptOverASmallerShortfall", {{Type::Wood, 40}, {Type::Stone, 20}}, {}, 50, Resource{Type::Wood, 90}},
    {"LaterEntryWithALargerShortfall", {{Type::Stone, 20}, {Type::Wood, 40}}, {}, 50, Resource{Type::Wood, 90}},
    {"ComparedWithTheEntryJustBefore", {{Type::Gold, 50}, {Type::Stone, 20}, {Type::Wood, 30}}, {}, 50,
     Resource{Type::Wood, 80}},
    {"EntriesHeldAreSkipped", {{Type::Wood, 40}, {Type::Stone, 20}}, {{Type::Wood, 40}}, 50, Resource{Type::Stone, 70}},
    {"NothingLacking", {{Type::Wood, 40}}, {{Type::Wood, 40}}, 50, std::nullopt},
    {"ABonusThatLeavesNothingOffersNothing", {{Type::Wood, 40}}, {}, -40, std::nullopt},
    {"ANegativeBonusNeverTakes", {{Type::Wood, 40}}, {}, -100, std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Requirements, OfferChoice, ::testing::ValuesIn(ChoiceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// References are paths of ids from the root, so renaming an id or moving a node breaks the paths
// through it. The click is bound to the offer by method name.
const char* OfferScene = R"({ "objects": [
  { "id": "hud", "name": "Hud", "components": [ { "type": "Canvas" } ],
    "children": [
      { "id": "inventory", "name": "Inventory", "components": [ { "type": "RectTransform" },
          { "type": "UIInventory", "fields": { "resources": [3, 4, 2] } } ] },
      { "id": "offer", "name": "Offer",
        "components": [ { "type": "RectTransform", "fields": { "anchoredPosition": [-300, 0] } },
                        { "type": "UIRewardedOffer", "fields": {
                            "holder": { "ref": "hud/offer/holder", "component": "RectTransform" },
                            "fill": { "ref": "hud/offer/holder/fill", "component": "Image" },
                            "resourceIcon": { "ref": "hud/offer/holder/icon", "component": "Image" },
                            "resourceAmount": { "ref": "hud/offer/holder/amount", "component": "Text" } } } ],
        "children": [
          { "id": "holder", "name": "Holder", "components": [ { "type": "RectTransform" }, { "type": "Image" },
              { "type": "Button", "fields": { "interactable": false,
                  "onClick": [ { "target": { "ref": "hud/offer", "component": "UIRewardedOffer" }, "method": "OnClick" } ] } } ],
            "children": [
              { "id": "fill", "name": "Fill", "components": [ { "type": "RectTransform" }, { "type": "Image", "fields": { "type": 3 } } ] },
              { "id": "icon", "name": "Icon", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
              { "id": "amount", "name": "Amount", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] } ] } ] } ] })";

// The HUD offer beside a base with a pumpkin field whose first level needs 40 wood and 20 stone, the
// objective list the test gives, and rewarded ads ready; the player is at level 3.
class Offers : public Rewarded {
public:
    // Entry and BuildField are public and static so that the case table at namespace scope can use
    // them without a fixture object.
    template <class T> static std::shared_ptr<T> Entry(const std::string& id) {
        auto entry = std::make_shared<T>();
        entry->objectiveId = id;
        entry->assetName = id;
        return entry;
    }
    static std::shared_ptr<const ObjectiveData> BuildField() {
        auto entry = Entry<BuildingObjectiveData>("build_field_1");
        entry->buildingType = Building::Type::PumpkinField;
        entry->buildingLevel = 1;
        return entry;
    }

protected:
    // The base fixture goes first because it provides the world and the central data used here.
    // The HUD is loaded last, when the base, the objective controller and the starting wood are in
    // place.
    void SetUp() override {
        Rewarded::SetUp();
        central->iconSprites = {{Type::Wood, "ResourceIcons_Wood"}, {Type::Stone, "ResourceIcons_Stone"}};
        Engine::GameObject* baseObject = h.world.CreateGameObject("Base");
        base = baseObject->AddComponent<BaseManager>();
        The::BaseManager = base;
        Engine::GameObject* fieldObject = h.world.CreateGameObject("Field", &baseObject->transform());
        field = fieldObject->AddComponent<Building>();
        field->type = Building::Type::PumpkinField;
        field->elementIndex = 1;
        // Two upgrade levels, the second without cost. With the 10 wood added below, the first
        // lacks 30 wood and 20 stone, so wood is the resource to be offered.
        fieldObject->AddComponent<BuildingUpgrade>()->data =
            BuildingTests::UpgradeData({{{{Type::Wood, 40}, {Type::Stone, 20}}, {}}});
        area = h.world.CreateGameObject("FieldArea", &fieldObject->transform())->AddComponent<InteractionArea>();
        area->transform().SetPosition({0.0f, 0.0f, 30.0f});
        field->interactionArea = area;
        base->Init();
        controller = h.world.CreateGameObject("Objectives")->AddComponent<ObjectiveController>();
        The::ObjectiveController = controller;
        SaveController::Inventory().AddResource(Type::Wood, 10);
        auto roots = h.Load(OfferScene);
        offer = roots[0]->GetComponentInChildren<UIRewardedOffer>(true);
        inventory = UIInventory::instance.Get();
    }
    void TearDown() override {
        ObjectiveController::ResetForTests();
        Rewarded::TearDown();
    }

    void UseList(std::vector<std::shared_ptr<const ObjectiveData>> entries) {
        auto list = std::make_shared<ObjectiveListData>();
        list->objectives = std::move(entries);
        controller->objectiveList = list;
    }
    // A failed ASSERT returns from this helper and not from the calling test, which would then
    // carry on without a running objective.
    void StartObjective(std::shared_ptr<const ObjectiveData> entry) {
        UseList({std::move(entry)});
        ASSERT_TRUE(controller->TryStartNextObjective());
    }
    // Frames of `delta` after which a timer of `interval` first fires.
    static int FramesToFire(float interval, float delta) {
        // The time is summed frame by frame instead of divided, to pick up the same float rounding
        // as a timer that adds its delta. The comparison is strict: an interval of 1 with a delta
        // of 0.5 takes 3 frames, since a sum of exactly 1 does not fire. The delta must be
        // positive or the loop never ends.
        float t = 0.0f;
        int frames = 0;
        while (!(t > interval)) {
            t += delta;
            ++frames;
        }
        return frames;
    }
    // Not the same as showing(): once the offer ends, the tests allow the slide out 0.2 seconds
    // before the holder must be inactive.
    bool Holding() const { return offer->holder->gameObject().activeSelf(); }
    std::string WoodRow() const { return inventory->GetRow(Type::Wood)->text(); }
    static std::string RowText(int amount) {
        return "<size=48>" + std::to_string(amount) + "</size><sprite=\"Resources_Atlas\" name=\"ResourceIcons_Wood\">";
    }

    BaseManager* base = nullptr;
    Building* field = nullptr;
    InteractionArea* area = nullptr;
    ObjectiveController* controller = nullptr;
    UIRewardedOffer* offer = nullptr;
    UIInventory* inventory = nullptr;
};

TEST_F(Offers, TheOfferIsTriedTenSecondsAfterAnObjectiveStartsShowsFifteenAndWaitsThirtyAfter) {
    Start();
    StartObjective(BuildField());
    ASSERT_TRUE(offer->offerTimerIsShowTimer());
    EXPECT_EQ(offer->offerTimer()->interval, 10.0f);

    // Stops one frame short of the firing frame, so the single step that follows proves the exact
    // frame and not just the rough time.
    const int tried = FramesToFire(10.0f, h.frameDelta);
    h.Step(tried - 1);
    EXPECT_FALSE(offer->showing());
    h.Step();
    ASSERT_TRUE(offer->showing()) << "tried on the first frame past ten seconds";
    EXPECT_TRUE(Holding());
    EXPECT_EQ(offer->offeredResource().type, Type::Wood);
    EXPECT_EQ(offer->offeredResource().amount, 90);
    EXPECT_EQ(offer->resourceAmount->text(), "90");
    EXPECT_EQ(offer->resourceIcon->sprite, "ResourceIcons_Wood");
    EXPECT_FALSE(offer->offerTimerIsShowTimer());

    h.StepSeconds(0.2f);
    EXPECT_EQ(offer->GetComponent<Engine::RectTransform>()->anchoredPosition().x, UIRewardedOffer::ShownX);
    EXPECT_TRUE(offer->holder->GetComponent<Engine::Button>()->interactable);

    const int hidden = FramesToFire(15.0f, h.frameDelta);
    // The 0.2 seconds stepped above used 10 frames of the offer's time, which fits a frame of 0.02
    // seconds. They are taken off together with the last frame, so a different frame length needs
    // a different number here.
    h.Step(hidden - 1 - 10);
    EXPECT_TRUE(offer->showing());
    EXPECT_GT(offer->fill->fillAmount(), 0.0f);
    EXPECT_LT(offer->fill->fillAmount(), 1.0f);
    h.Step();
    EXPECT_FALSE(offer->showing()) << "hidden on the first frame past fifteen seconds";
    EXPECT_TRUE(offer->offerTimerIsShowTimer());
    EXPECT_EQ(offer->offerTimer()->interval, 30.0f);
    EXPECT_FALSE(offer->holder->GetComponent<Engine::Button>()->interactable);
    h.StepSeconds(0.2f);
    EXPECT_FALSE(Holding());
    EXPECT_EQ(offer->GetComponent<Engine::RectTransform>()->anchoredPosition().x, UIRewardedOffer::HiddenX);
}

// The area's z decides what the camera at the origin sees: -30 is behind it, 30 in front. The
// steps add up to far less than ten seconds, so the offer cannot come from the start timer.
TEST_F(Offers, TheOfferIsTriedAsSoonAsTheObjectivesTargetFirstComesOnScreen) {
    Start();
    Engine::GameObject* cameraObject = h.world.CreateGameObject("Camera");
    cameraObject->transform().SetPosition({0.0f, 0.0f, 0.0f});
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    auto* director = cameraObject->AddComponent<CameraManager>();
    director->mainCamera = camera;
    The::CameraManager = director;

    area->transform().SetPosition({0.0f, 0.0f, -30.0f});
    StartObjective(BuildField());
    h.Step(20);
    EXPECT_FALSE(offer->showing()) << "behind the camera";
    area->transform().SetPosition({0.0f, 0.0f, 30.0f});
    h.Step();
    EXPECT_TRUE(offer->showing());
    h.StepSeconds(0.5f);
    // One frame out of view makes the return a second appearance. Its time on screen must simply
    // run on, where a new try would have started the timer afresh.
    area->transform().SetPosition({0.0f, 0.0f, -30.0f});
    h.Step();
    area->transform().SetPosition({0.0f, 0.0f, 30.0f});
    EXPECT_FALSE(offer->offerTimerIsShowTimer());
    const float shownFor = offer->offerTimer()->time;
    h.Step();
    EXPECT_GT(offer->offerTimer()->time, shownFor) << "only the first time on screen tries again";
}

struct NoOfferCase {
    const char* name;
    // A factory, so that each run builds its own objective; when it is empty, no objective is
    // started.
    std::function<std::shared_ptr<const ObjectiveData>()> objective;
    int32_t playerLevel;
    const char* afterObjective;
};

class NoOffer : public Offers, public ::testing::WithParamInterface<NoOfferCase> {};

TEST_P(NoOffer, NoOfferComesWithoutARunningBuildingObjectiveOrBelowItsConditions) {
    const NoOfferCase& c = GetParam();
    Start();
    SaveController::Player().level = c.playerLevel;
    HalvaneManager::remoteConfig.rewarded_ad_after_objective = c.afterObjective;
    if (c.objective) StartObjective(c.objective());
    offer->TryShowOffer();
    EXPECT_FALSE(offer->showing());
    // The direct call tests the conditions at once. The 31 seconds then cover the timed tries too,
    // being longer than both the 10 second start and the 30 second wait.
    h.StepSeconds(31.0f);
    EXPECT_FALSE(offer->showing());
    EXPECT_FALSE(Holding());
}

// The first two rows run objectives of another kind and the third runs none. The last two use the
// field objective that brings 90 wood elsewhere, each with one condition changed, so a refusal
// points to that condition.
const NoOfferCase NoOfferCases[] = {
    {"ResourceObjective",
     [] {
         auto entry = Offers::Entry<ResourceObjectiveData>("gather_wood_1");
         entry->resource = {Type::Wood, 100};
         return std::shared_ptr<const ObjectiveData>(entry);
     },
     3, ""},
    {"LevelObjective",
     [] {
         auto entry = Offers::Entry<LevelObjectiveData>("win_battles_1");
         entry->targetLevel = 9;
         return std::shared_ptr<const ObjectiveData>(entry);
     },
     3, ""},
    {"NoObjective", nullptr, 3, ""},
    {"PlayerLevelOne", Offers::BuildField, 1, ""},
    {"AfterAnObjectiveNotCompleted", Offers::BuildField, 3, "gather_stone_1"},
};
INSTANTIATE_TEST_SUITE_P(Conditions, NoOffer, ::testing::ValuesIn(NoOfferCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The wood offer would be 40 - 100 = -60, and paying it would lower the player's wood, so it has
// to count as no offer.
TEST_F(Offers, ANegativeBonusOffersNothingInsteadOfTakingResources) {
    Start();
    HalvaneManager::remoteConfig.rewarded_ad_resource_bonus = -100;
    StartObjective(BuildField());
    offer->TryShowOffer();
    EXPECT_FALSE(offer->showing());
    EXPECT_FALSE(offer->TrySetRequiredResourceAsReward());
}

// Small frames, so each icon lands in a frame of its own.
TEST_F(Offers, ARewardOfNinetyFliesEighteenIconsOfFiveAndTheLastOneFreesTheCounter) {
    Start();
    StartObjective(BuildField());
    offer->TryShowOffer();
    ASSERT_TRUE(offer->showing());
    h.frameDelta = 0.005f;
    const int before = SaveController::Inventory().GetResourceCount(Type::Wood);
    std::vector<std::pair<std::string, bool>> finished;
    AdsController::OnRewardedFinished.Add([&](std::string id, bool ok) { finished.emplace_back(id, ok); });
    offer->OnClick();
    EXPECT_TRUE(offer->waitingForResponse());
    std::vector<std::string> shown;
    // Ends when the counter shows the full total, with 4000 frames, or 20 seconds at 0.005 each,
    // as the limit. A text is stored when it differs from the last one, so frames without a
    // landing add nothing.
    for (int i = 0; i < 4000 && WoodRow() != RowText(before + 90); ++i) {
        h.Step();
        if (shown.empty() || shown.back() != WoodRow()) shown.push_back(WoodRow());
    }
    EXPECT_EQ(SaveController::Inventory().GetResourceCount(Type::Wood), before + 90);
    std::vector<std::string> expected;
    // Steps of 5 up to 90 are 18 icons, and k = 0 is the text before the first landing. From 10
    // wood that reads 10, 15, 20 and on to 100; two icons landing in one frame would leave a gap.
    for (int k = 0; k <= 18; ++k) expected.push_back(RowText(before + 5 * k));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(finished, (std::vector<std::pair<std::string, bool>>{{"rew_suggested_resource", true}}));
    EXPECT_FALSE(offer->showing());
    // A counter still held by the flight would stay at before + 90, so one more wood shows whether
    // it was let go.
    SaveController::Inventory().AddResource(Type::Wood, 1);
    EXPECT_EQ(WoodRow(), RowText(before + 91)) << "the counter follows the inventory again";
}

TEST_F(Offers, AFailedAdPaysNothingAndLeavesTheOfferUntilItsTimeEnds) {
    Start(0.0);
    StartObjective(BuildField());
    offer->TryShowOffer();
    ASSERT_TRUE(offer->showing());
    const int before = SaveController::Inventory().GetResourceCount(Type::Wood);
    std::vector<bool> finished;
    AdsController::OnRewardedFinished.Add([&](std::string, bool ok) { finished.push_back(ok); });
    offer->OnClick();
    // The second click comes while the first ad is pending and must be ignored; one ad start is
    // counted below.
    offer->OnClick();
    WaitForResult();
    h.Step();
    EXPECT_EQ(Started(UIRewardedOffer::ID), 1u);
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_FALSE(offer->waitingForResponse());
    EXPECT_TRUE(offer->showing());
    EXPECT_EQ(SaveController::Inventory().GetResourceCount(Type::Wood), before);
    EXPECT_EQ(WoodRow(), RowText(before));
}

TEST_F(Offers, TheSkipSwitchPaysTheOfferAtOnceWithoutAnAd) {
    Start();
    StartObjective(BuildField());
    offer->TryShowOffer();
    ASSERT_TRUE(offer->showing());
    DebuggerBase::skipAds = true;
    const int before = SaveController::Inventory().GetResourceCount(Type::Wood);
    // No frame is stepped after the click, so the 90 wood must be paid and the offer ended inside
    // OnClick itself.
    offer->OnClick();
    EXPECT_EQ(SaveController::Inventory().GetResourceCount(Type::Wood), before + 90);
    EXPECT_EQ(Started(UIRewardedOffer::ID), 0u);
    EXPECT_FALSE(offer->showing());
}

}  // namespace
}  // namespace RewardedTest
