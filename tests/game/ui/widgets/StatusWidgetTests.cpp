/*
 * Checks the small world-space widgets that show a pile's count, a spawner's progress and a
 * cauldron's fill. Each fixture builds a widget with its children in a headless world, and the
 * tests call its setters and step frames to watch values ease toward their targets. Easing moves
 * by a rate times the frame time of the remaining distance, so expected values are computed from
 * the world's frame step. The shared base fixture publishes a resource database for icon lookups
 * and clears that global and the running tweens afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/time/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/ui/UISacrificerProgress.h"
#include "game/ui/world/CauldronProgressBar.h"
#include "game/ui/world/UIUnitSpawnerProgress.h"
#include "tests/support/HeadlessWorld.h"

namespace {

constexpr Engine::Color kYellow{1, 1, 0, 1};

// A widget's object with image and text children wired to it.
class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        database = std::make_shared<GameResourcesData>();
        // Gold is the only resource given a sprite, so the icon test uses it.
        database->iconSprites[Resource::Type::Gold] = "ResourceIcons_Gold";
        resources = w.world.CreateGameObject("GameResources")->AddComponent<GameResources>();
        resources->database = database;
        The::Resources = resources;
    }
    void TearDown() override {
        // The world is a member and outlives TearDown, so the global pointer and the tweens are
        // dropped while the objects they refer to still exist.
        The::Resources = nullptr;
        Engine::Tweens::KillAll();
    }
    // Creates the object at the top of the world first and then moves it under the parent,
    // returning the added component for wiring.
    template <class T> T* Child(Engine::GameObject* parent, const std::string& name) {
        Engine::GameObject* child = w.world.CreateGameObject(name);
        child->transform().SetParent(&parent->transform());
        return child->AddComponent<T>();
    }

    TestSupport::HeadlessWorld w;
    std::shared_ptr<GameResourcesData> database;
    GameResources* resources = nullptr;
};

class UISacrificerProgressTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        Engine::GameObject* root = w.world.CreateGameObject("Widget");
        // A scale other than 1 lets the pulse tests tell a return to the widget's own scale from a
        // return to one.
        root->transform().SetLocalScale({2, 2, 2});
        widget = root->AddComponent<UISacrificerProgress>();
        widget->icon = Child<Engine::Image>(root, "Icon");
        widget->fill = Child<Engine::Image>(root, "Fill");
        widget->text = Child<Engine::Text>(root, "Text");
        widget->redOverlay = Child<Engine::Image>(root, "Overlay");
        // Fill and overlay start from zero, so the first eased frame equals the rate times the
        // frame time.
        widget->fill->SetFillAmount(0.0f);
        widget->redOverlay->SetColor({1, 1, 1, 0});
    }
    UISacrificerProgress* widget = nullptr;
};

// One row of the label table. A minimum above one that is not yet met gives "stored/minimum";
// otherwise a full pile reads "MAX" and one that is not full shows its plain count. The colour
// follows the full flag alone, so 4 of 5 with the pile full is "4/5" in yellow.
struct PileTextCase {
    const char* name;
    int32_t minimum;
    int32_t stored;
    bool full;
    const char* text;
    bool yellow;
};

class UISacrificerProgressText : public UISacrificerProgressTest,
                                 public ::testing::WithParamInterface<PileTextCase> {};

TEST_P(UISacrificerProgressText, ShowsCountMinimumOrMaxInItsColour) {
    const PileTextCase& c = GetParam();
    widget->Setup(Resource::Type::Gold, c.minimum);
    widget->UpdateText(c.stored, c.full);
    EXPECT_EQ(widget->text->text(), c.text);
    EXPECT_EQ(widget->text->color(), c.yellow ? kYellow : Engine::Color::white());
}

const PileTextCase kPileTexts[] = {
    {"ShortOfMinimum", 5, 3, false, "3/5", false},
    {"ShortOfMinimumAndFull", 5, 4, true, "4/5", true},
    {"MinimumOfOne", 1, 3, false, "3", false},
    {"EnoughAndFull", 5, 5, true, "MAX", true},
    {"EnoughNotFull", 5, 6, false, "6", false},
    {"MinimumOfOneFull", 1, 3, true, "MAX", true},
};
// The row names become part of the test names, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Table, UISacrificerProgressText, ::testing::ValuesIn(kPileTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UISacrificerProgressTest, SetupShowsThePilesIcon) {
    widget->Setup(Resource::Type::Gold, 5);
    EXPECT_EQ(widget->icon->sprite, "ResourceIcons_Gold");
}

TEST_F(UISacrificerProgressTest, FillEasesTowardItsTargetAtRateTenAndResetSnapsToEmpty) {
    widget->Setup(Resource::Type::Gold, 5);
    widget->UpdateFill(1.0f);
    w.Step();
    // The share of the remaining distance covered in one frame. With a frame of 1/60 s it is 1/6,
    // so the fill goes 0, 0.167, then 0.167 + 0.833 / 6 = 0.306.
    const float k = 10.0f * w.frameDelta;
    EXPECT_FLOAT_EQ(widget->fill->fillAmount(), k);
    w.Step();
    EXPECT_FLOAT_EQ(widget->fill->fillAmount(), k + (1.0f - k) * k);
    widget->ResetFill();
    EXPECT_EQ(widget->fill->fillAmount(), 0.0f);
    // The target has to be cleared along with the fill, or the next frame would start easing back
    // toward 1.
    EXPECT_EQ(widget->targetFill(), 0.0f);
    w.Step();
    EXPECT_EQ(widget->fill->fillAmount(), 0.0f);
}

TEST_F(UISacrificerProgressTest, TheWarningOverlayFadesInAtRateTwelveAndOut) {
    widget->Setup(Resource::Type::Gold, 5);
    widget->ToggleWarning(true);
    w.Step();
    EXPECT_FLOAT_EQ(widget->redOverlay->color().a, 12.0f * w.frameDelta);
    w.StepSeconds(2.0f);
    // Easing only approaches its target, so after two seconds the alpha is compared with a
    // tolerance.
    EXPECT_NEAR(widget->redOverlay->color().a, 1.0f, 1e-4f);
    widget->ToggleWarning(false);
    w.StepSeconds(2.0f);
    EXPECT_NEAR(widget->redOverlay->color().a, 0.0f, 1e-4f);
}

TEST_F(UISacrificerProgressTest, TheWarningSwitchedOnTwicePulsesOnceAndEndsAtTheRememberedScale) {
    widget->Setup(Resource::Type::Gold, 5);
    Engine::Transform& t = widget->transform();
    widget->ToggleWarning(true);
    // The pulse is four legs of 0.15 s: 2 to 2.3, back to 2, up to 2.3 and back again. Each check
    // falls at the end of a leg.
    w.StepSeconds(0.15f);
    EXPECT_NEAR(t.localScale().x, 2.3f, 1e-3f) << "the first leg reaches 1.15 times the scale";
    // The warning is already on, so this call must change nothing.
    widget->ToggleWarning(true);
    // A second pulse would have restarted from the remembered scale.
    EXPECT_NEAR(t.localScale().x, 2.3f, 1e-3f);
    w.StepSeconds(0.15f);
    EXPECT_NEAR(t.localScale().x, 2.0f, 1e-3f);
    w.StepSeconds(0.15f);
    EXPECT_NEAR(t.localScale().x, 2.3f, 1e-3f);
    // Slightly longer than the last leg, so the tween is certainly over and the scale can be
    // compared exactly.
    w.StepSeconds(0.2f);
    EXPECT_EQ(t.localScale(), (Engine::Vector3{2, 2, 2}));
    EXPECT_FALSE(Engine::Tweens::IsTweening(&t));
}

TEST_F(UISacrificerProgressTest, SwitchingTheWarningOnAgainMidPulseRestartsFromTheRememberedScale) {
    widget->Setup(Resource::Type::Gold, 5);
    Engine::Transform& t = widget->transform();
    widget->ToggleWarning(true);
    // Stops inside the first leg, where the scale is between 2 and 2.3.
    w.StepSeconds(0.1f);
    widget->ToggleWarning(false);
    widget->ToggleWarning(true);
    // The new pulse starts from the scale remembered before the first one. Taking the enlarged
    // scale as the base would make the widget grow with every interrupted pulse.
    EXPECT_EQ(t.localScale(), (Engine::Vector3{2, 2, 2}));
    w.StepSeconds(1.0f);
    EXPECT_EQ(t.localScale(), (Engine::Vector3{2, 2, 2}));
}

class UIUnitSpawnerProgressTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        Engine::GameObject* root = w.world.CreateGameObject("Widget");
        widget = root->AddComponent<UIUnitSpawnerProgress>();
        widget->icon = Child<Engine::Image>(root, "Icon");
        widget->fill = Child<Engine::Image>(root, "Fill");
        widget->text = Child<Engine::Text>(root, "Text");
        widget->fill->SetFillAmount(0.0f);
    }
    UIUnitSpawnerProgress* widget = nullptr;
};

TEST_F(UIUnitSpawnerProgressTest, WithoutAnIconTheIconObjectIsHidden) {
    widget->Setup("");
    EXPECT_FALSE(widget->icon->gameObject().activeSelf());
    // A later setup with an icon must switch the hidden object back on, not just change its
    // sprite.
    widget->Setup("UnitIcons_Skeleton");
    EXPECT_TRUE(widget->icon->gameObject().activeSelf());
    EXPECT_EQ(widget->icon->sprite, "UnitIcons_Skeleton");
}

TEST_F(UIUnitSpawnerProgressTest, LabelAndFillFollowTheBuilding) {
    widget->UpdateText("2/4");
    EXPECT_EQ(widget->text->text(), "2/4");
    widget->UpdateFill(0.5f);
    w.Step();
    // Half of the distance a full target would cover in the first frame, since the fill starts at
    // 0.
    EXPECT_FLOAT_EQ(widget->fill->fillAmount(), 0.5f * 10.0f * w.frameDelta);
    widget->ResetFill();
    w.Step();
    EXPECT_EQ(widget->fill->fillAmount(), 0.0f);
}

} // namespace

namespace {

// A mask of scale 3 standing full at local x 0.
class CauldronProgressBarTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        Engine::GameObject* root = w.world.CreateGameObject("Bar");
        bar = root->AddComponent<CauldronProgressBar>();
        bar->fillSpeed = 6.0f;
        mask = &w.world.CreateGameObject("Mask", &root->transform())->transform();
        mask->SetLocalScale({3, 1, 1});
        // The y offset is there to show that the bar moves the mask along x and leaves the rest
        // alone.
        mask->SetLocalPosition({0, 0.5f, 0});
        bar->xpBarMask = mask;
        // Runs a frame with the mask already wired, so the bar has started before a test calls it.
        w.Step();
    }
    CauldronProgressBar* bar = nullptr;
    Engine::Transform* mask = nullptr;
};

TEST_F(CauldronProgressBarTest, EmptyIsMinusTheMaskScaleAndFillsAreClamped) {
    // The position is the negative mask scale times the unfilled share: -3 * (1 - 0) = -3 when
    // empty, -3 * (1 - 0.5) = -1.5 at half and 0 when full.
    EXPECT_EQ(bar->GetMaskPosition(0.0f), -3.0f);
    EXPECT_EQ(bar->GetMaskPosition(0.5f), -1.5f);
    // Out-of-range fills are held to 0..1, so 1.5 stops at the full position and -1 at the empty
    // one.
    bar->SetTargetXpFill(1.5f);
    EXPECT_EQ(bar->targetMaskPosition(), 0.0f);
    bar->SetTargetXpFill(-1.0f);
    EXPECT_EQ(bar->targetMaskPosition(), -3.0f);
}

TEST_F(CauldronProgressBarTest, ResetSnapsToEmptyAndTheMaskEasesTowardItsTarget) {
    bar->ResetProgress();
    EXPECT_EQ(mask->localPosition(), (Engine::Vector3{-3, 0.5f, 0}));
    // Reset moves the target as well, so a further frame leaves the mask where it is.
    w.Step();
    EXPECT_EQ(mask->localPosition().x, -3.0f);
    bar->SetTargetXpFill(1.0f);
    w.Step();
    // One frame covers fillSpeed times the frame time of the distance 3 from empty to full; with
    // 1/60 s that is 0.3, giving -2.7.
    EXPECT_FLOAT_EQ(mask->localPosition().x, -3.0f + 3.0f * 6.0f * w.frameDelta);
    EXPECT_EQ(mask->localPosition().y, 0.5f);
}

} // namespace
