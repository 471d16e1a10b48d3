/*
 * Checks the HUD's counters: the level bar, the army count and the resource inventory. The level
 * bar runs through a table of saved levels, total experience and requirement lists, with Setup
 * computing the texts and the fill. The army label is refreshed by an explicit UpdateCounter call,
 * whereas the inventory rows follow changes of the saved inventory by themselves. In the inventory
 * tests a running tween on a row marks a gain, and frames are stepped to let it finish before the
 * next check.
 */
#include "tests/game/ui/hud/HudFixture.h"

#include "engine/time/Tweens.h"
#include "game/foundation/save/SaveController.h"
#include "game/publisher/HalvaneManager.h"
#include "game/ui/hud/UIArmyCounter.h"

namespace HudTests {
namespace {

// The experience is a running total, and the table holds the totals at which levels end. With
// "[50,120]", level 2 runs from 50 to 120, so 80 points read as 80 - 50 = 30 out of 120 - 50 = 70.
struct XpCase {
    const char* name;
    const char* table; // the remote "level_xp_requirements"; empty for the built-in one
    int32_t level;
    int64_t xp;
    const char* xpText;
    float fill;
    const char* levelText;
};

class XpBarTest : public HudTest, public ::testing::WithParamInterface<XpCase> {
protected:
    UILevelXpBar* MakeBar() {
        Engine::GameObject* object = w.world.CreateGameObject("LevelXpBar");
        Engine::RectTransform::Ensure(*object);
        auto* bar = object->AddComponent<UILevelXpBar>();
        Engine::GameObject* fill = w.world.CreateGameObject("Fill", &object->transform());
        bar->fill = fill->AddComponent<Engine::Image>();
        // A value that no case expects, so even an expected fill of 0 has to be written by Setup.
        bar->fill->SetFillAmount(0.5f);
        bar->lvlText = NewText("Level", &object->transform());
        bar->xpText = NewText("Xp", &object->transform());
        return bar;
    }
};

TEST_P(XpBarTest, ShowsTheProgressWithinTheLevelFromTheSavedRecordAndTheRemoteTable) {
    const XpCase& c = GetParam();
    // The table has to be in place before Setup reads it. An empty string leaves the remote value
    // alone, so the built-in table is used.
    if (*c.table) HalvaneSpace::HalvaneManager::remoteConfig.level_xp_requirements = c.table;
    SaveController::Player().level = c.level;
    SaveController::Player().xp = c.xp;
    // xpFactor is static and would keep the last case's value. A fill is never negative, so -1
    // shows whether Setup wrote it; at the maximum level it must not.
    UILevelXpBar::xpFactor = -1.0f;
    UILevelXpBar* bar = MakeBar();
    bar->Setup();
    EXPECT_EQ(bar->xpText->text(), c.xpText);
    EXPECT_NEAR(bar->fill->fillAmount(), c.fill, 1e-4f);
    EXPECT_EQ(bar->lvlText->text(), c.levelText);
    if (std::string(c.xpText) != "MAX LEVEL")
        EXPECT_FLOAT_EQ(UILevelXpBar::xpFactor, bar->fill->fillAmount());
    else
        EXPECT_FLOAT_EQ(UILevelXpBar::xpFactor, -1.0f) << "left as it was";
}

// The built-in table can be followed through its cases: level 1 ends at 90, so 140 points on level
// 2 give 50 of 165, and 90 + 165 = 255 is where level 3 starts, so 300 points give 45 of 180.
// Level 3 lies past a two-entry table and is the maximum. In "[50,50]" level 2 spans 0 points, and
// the bar is full instead of dividing by zero.
const XpCase kXpCases[] = {
    {"FirstLevelEmpty", "[50,120]", 1, 0, "0/50", 0.0f, "1"},
    {"FirstLevelPart", "[50,120]", 1, 20, "20/50", 0.4f, "1"},
    {"SecondLevel", "[50,120]", 2, 80, "30/70", 0.428571f, "2"},
    {"PastTheTable", "[50,120]", 3, 200, "MAX LEVEL", 1.0f, "3"},
    {"DefaultTable", "", 3, 300, "45/180", 0.25f, "3"},
    {"DefaultTableSecondLevel", "", 2, 140, "50/165", 50.0f / 165.0f, "2"},
    {"SavedLevelZeroReadsAsOne", "[50,120]", 0, 20, "20/50", 0.4f, "1"},
    {"FlatTableFillsTheBar", "[50,50]", 2, 50, "0/0", 1.0f, "2"},
    {"UnreadableTableIsTheDefault", "not a table", 1, 0, "0/90", 0.0f, "1"},
};
// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Table, XpBarTest, ::testing::ValuesIn(kXpCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ArmyCounterTest : public HudTest {};

// Only the current count is wrapped in the red tag, and the tag goes away at 5 of 5. AddToArmy
// adds to the count, so 3 and then 2 fill the army.
TEST_F(ArmyCounterTest, ShowsTheCountInRedWhileTheArmyIsNotFull) {
    Engine::GameObject* object = w.world.CreateGameObject("Army");
    auto* counter = object->AddComponent<UIArmyCounter>();
    counter->counterText = NewText("Label", &object->transform());
    CombatInstance::UpdateUnitCapacity("skeleton", 5);
    CombatInstance::AddToArmy("skeleton", 3);
    counter->UpdateCounter();
    EXPECT_EQ(counter->counterText->text(), "<color=red>3</color>/5");
    CombatInstance::AddToArmy("skeleton", 2);
    counter->UpdateCounter();
    EXPECT_EQ(counter->counterText->text(), "5/5");
}

// Counters for Wood, Gold and Stone, shown only while owned.
class InventoryTest : public HudTest {
protected:
    // Wood and gold are saved before the inventory exists, so its rows must pick up existing
    // amounts; stone stays at 0 for the hidden case. The resource list and the flag are set before
    // the first frame, so they are in place when it runs.
    void SetUp() override {
        HudTest::SetUp();
        SaveController::Inventory().AddResource(Resource::Type::Wood, 5);
        SaveController::Inventory().AddResource(Resource::Type::Gold, 12);
        Engine::GameObject* object = w.world.CreateGameObject("Inventory", &manager->transform());
        Engine::RectTransform::Ensure(*object);
        inventory = object->AddComponent<UIInventory>();
        inventory->resources = {Resource::Type::Wood, Resource::Type::Gold, Resource::Type::Stone};
        inventory->showOnlyOwnedResources = true;
        w.Step();
    }
    Engine::Text* Row(Resource::Type type) { return inventory->GetRow(type); }
    // Checks the whole chain of parents, because a row sits under its own "_Parent" object and is
    // also hidden when that one is inactive.
    bool RowShown(Resource::Type type) { return Row(type)->gameObject().activeInHierarchy(); }
    static std::string RowText(int amount, const std::string& icon) {
        return "<size=48>" + std::to_string(amount) + "</size><sprite=\"Resources_Atlas\" name=\"" + icon +
               "\">";
    }
    // Any tween on the row's transform counts, so an earlier bump must have ended before this can
    // tell that a new change caused none.
    bool Bumping(Resource::Type type) { return Engine::Tweens::IsTweening(&Row(type)->transform()); }
    UIInventory* inventory = nullptr;
};

TEST_F(InventoryTest, BuildsOneStyledRowPerTypeInOrderUnderItsContainer) {
    EXPECT_EQ(UIInventory::instance.Get(), inventory);
    const auto& children = inventory->transform().children();
    // Stops the test on a wrong count, as the loop below would read past the end. The hidden stone
    // row is among the three: rows are built for every listed type, owned or not.
    ASSERT_EQ(children.size(), 3u);
    const char* names[] = {"Wood_Parent", "Gold_Parent", "Stone_Parent"};
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(children[i]->gameObject().name, names[i]);
    Engine::Text* wood = Row(Resource::Type::Wood);
    EXPECT_EQ(wood->gameObject().name, "Wood");
    EXPECT_EQ(wood->transform().parent()->gameObject().name, "Wood_Parent");
    EXPECT_TRUE(wood->bold);
    EXPECT_EQ(wood->fontSize, 50.0f);
    EXPECT_EQ(wood->characterSpacing, -4.0f);
    EXPECT_EQ(wood->alignment, Engine::TextAnchor::MiddleRight);
    EXPECT_FALSE(wood->enableWordWrapping);
    EXPECT_EQ(wood->text(), RowText(5, "ResourceIcons_Wood"));
    EXPECT_EQ(Row(Resource::Type::Gold)->text(), RowText(12, "ResourceIcons_Gold"));
    EXPECT_FALSE(RowShown(Resource::Type::Stone)) << "owned only";
}

TEST_F(InventoryTest, FollowsTheSavedInventoryAndBumpsOnlyOnGains) {
    // Going from 0 to 4 reveals the row, and as a gain it bumps. The loss of 2 wood updates the
    // text to 3 without a bump.
    SaveController::Inventory().AddResource(Resource::Type::Stone, 4);
    EXPECT_TRUE(RowShown(Resource::Type::Stone));
    EXPECT_EQ(Row(Resource::Type::Stone)->text(), RowText(4, "ResourceIcons_Stone"));
    EXPECT_TRUE(Bumping(Resource::Type::Stone));
    SaveController::Inventory().AddResource(Resource::Type::Wood, -2);
    EXPECT_EQ(Row(Resource::Type::Wood)->text(), RowText(3, "ResourceIcons_Wood"));
    EXPECT_FALSE(Bumping(Resource::Type::Wood));
    // Long enough for the bump to end, after which the scale must be back at exactly one.
    w.StepSeconds(0.25f);
    EXPECT_FALSE(Bumping(Resource::Type::Stone));
    EXPECT_EQ(Row(Resource::Type::Stone)->transform().localScale(), Engine::Vector3::one());
}

TEST_F(InventoryTest, ABlockedRowIgnoresChangesAndShowsTheSavedAmountWithoutABumpWhenUnblocked) {
    // Blocking twice and unblocking once must be enough, so the block is a flag and not a counter.
    inventory->ToggleBlockAutoUpdate(Resource::Type::Gold, true);
    inventory->ToggleBlockAutoUpdate(Resource::Type::Gold, true);
    // The save now holds 12 + 25 = 37 while the row still shows 12. The fake gain of 3 raises the
    // shown amount to 15, and unblocking replaces it with the saved 37, not 40.
    SaveController::Inventory().AddResource(Resource::Type::Gold, 25);
    EXPECT_EQ(Row(Resource::Type::Gold)->text(), RowText(12, "ResourceIcons_Gold"));
    inventory->FakeIncreaseResourceCount(Resource::Type::Gold, 3);
    EXPECT_EQ(Row(Resource::Type::Gold)->text(), RowText(15, "ResourceIcons_Gold"));
    EXPECT_TRUE(Bumping(Resource::Type::Gold));
    // Lets the bump of the fake gain run out, so the last check sees only what unblocking does.
    w.StepSeconds(0.5f);
    inventory->ToggleBlockAutoUpdate(Resource::Type::Gold, false);
    EXPECT_EQ(Row(Resource::Type::Gold)->text(), RowText(37, "ResourceIcons_Gold"));
    EXPECT_FALSE(Bumping(Resource::Type::Gold));
}

// The row counts up from its own cached 0 to 2 and appears, while the save stays at 0. A fake gain
// changes the display only.
TEST_F(InventoryTest, AFakeIncreaseShowsAHiddenRowWithTheRaisedCachedAmount) {
    ASSERT_FALSE(RowShown(Resource::Type::Stone));
    inventory->FakeIncreaseResourceCount(Resource::Type::Stone, 2);
    EXPECT_TRUE(RowShown(Resource::Type::Stone));
    EXPECT_EQ(Row(Resource::Type::Stone)->text(), RowText(2, "ResourceIcons_Stone"));
    EXPECT_EQ(SaveController::Inventory().GetResourceCount(Resource::Type::Stone), 0);
}

// Stone has a row that is hidden, and Bone is not in the list at all; both give the position of
// the inventory itself.
TEST_F(InventoryTest, TheRowPositionFallsBackToTheInventoryForAHiddenOrMissingRow) {
    EXPECT_EQ(inventory->GetResourceRectPos(Resource::Type::Wood),
              Row(Resource::Type::Wood)->transform().position());
    EXPECT_EQ(inventory->GetResourceRectPos(Resource::Type::Stone), inventory->transform().position());
    EXPECT_EQ(inventory->GetResourceRectPos(Resource::Type::Bone), inventory->transform().position());
}

// The first inventory stays the instance. The second one's object still exists until a frame has
// run, and the handle then turns false. The wood added afterwards (5 + 1 = 6) shows that the first
// one still listens once the second is gone.
TEST_F(InventoryTest, ASecondInventoryDestroysItsOwnObject) {
    Engine::GameObject* object = w.world.CreateGameObject("Second");
    Engine::Ref<Engine::GameObject> second(object);
    ASSERT_TRUE(second);
    object->AddComponent<UIInventory>();
    EXPECT_EQ(UIInventory::instance.Get(), inventory);
    w.Step();
    EXPECT_FALSE(second);
    SaveController::Inventory().AddResource(Resource::Type::Wood, 1);
    EXPECT_EQ(Row(Resource::Type::Wood)->text(), RowText(6, "ResourceIcons_Wood"));
}

// The save rises to 6 but the row keeps showing 5, so disabling has to drop the subscription.
TEST_F(InventoryTest, ADisabledInventoryNoLongerListens) {
    inventory->SetEnabled(false);
    SaveController::Inventory().AddResource(Resource::Type::Wood, 1);
    EXPECT_EQ(Row(Resource::Type::Wood)->text(), RowText(5, "ResourceIcons_Wood"));
}

} // namespace
} // namespace HudTests
