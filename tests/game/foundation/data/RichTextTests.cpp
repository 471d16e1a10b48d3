/*
 * Checks how game text is turned into rich text tags, how resource icon names are found in an
 * atlas, and a few small rules on building names, teams and damage effects. The fixture cases
 * share static state, the current GameResources and its cached icon names, which is reset before
 * and after each case. A headless world supplies the assets, the log and the JSON scenes. The
 * CombatChecks cases call plain functions with plain arguments and need no fixture.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/foundation/data/GameDataRegistration.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameUtils.h"
#include "game/foundation/data/SpriteAtlas.h"
#include "game/foundation/core/The.h"
#include "engine/ui/SpriteAtlases.h"
#include "engine/ui/Text.h"
#include "tests/support/HeadlessWorld.h"

namespace {

class RichTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        The::ResetForTests();
        GameResources::ResetForTests();
        // The scenes below name their components by type string, so the types are registered
        // before a case loads one.
        RegisterDataComponents(hw.registry());
    }
    void TearDown() override {
        The::ResetForTests();
        GameResources::ResetForTests();
    }
    TestSupport::HeadlessWorld hw;
};

TEST_F(RichTextTest, IconTagIsWrappedInASizeTagOnlyForAPositiveSize) {
    EXPECT_EQ(GameUtils::ToIconText("ResourceIcons_Wood", 0),
              "<sprite=\"Resources_Atlas\" name=\"ResourceIcons_Wood\">");
    EXPECT_EQ(GameUtils::ToIconText("X", 40), "<size=40> <sprite=\"Resources_Atlas\" name=\"X\"> </size>");
}

TEST_F(RichTextTest, ColourTagsClampChannelsAndDropAlpha) {
    // 0.5 * 255 is 127.5 and rounds up to 128, hex 80, while 2.0 is clamped to 1 and gives FF. The
    // alpha of 0.1 leaves no trace in the tag.
    EXPECT_EQ(GameUtils::ToColor("hi", Engine::Color(1.0f, 0.5f, 2.0f, 0.1f)), "<color=#FF80FF>hi</color>");
    EXPECT_EQ(GameUtils::ToColor("x", Engine::Color(-1.0f, 0.0f, 0.0f)), "<color=#000000>x</color>");
}

TEST_F(RichTextTest, StylizeColoursEveryKeywordOfTheScenesTable) {
    // A colour in the table may be a hex string or a list of channels: [0, 0, 1] comes out as
    // #0000FF.
    hw.Load(R"({"objects": [{"id": "res", "name": "Resources", "components": [{"type": "GameResources",
        "fields": {"textToColor": [["Health", "#FF0000"], ["Damage", [0, 0, 1]]]}}]}]})");
    ASSERT_TRUE(The::Resources);
    EXPECT_EQ(
        GameUtils::Stylize("+5 Health, +2 Damage, Health"),
        "+5 <color=#FF0000>Health</color>, +2 <color=#0000FF>Damage</color>, <color=#FF0000>Health</color>");
}

TEST_F(RichTextTest, StylizeWithoutGameResourcesLeavesTheText) {
    EXPECT_EQ(GameUtils::Stylize("Health"), "Health");
}

TEST_F(RichTextTest, IconNamesComeFromTheAtlasAfterThePrefix) {
    // A name is matched by what follows its first 14 characters, the length of "ResourceIcons_",
    // whatever those characters are. "OtherPrefix___" is 14 long too, so its Wood entry matches,
    // and being later in the list it replaces ResourceIcons_Wood.
    hw.world.assets().Add<SpriteAtlas>(
        "sprite_atlases/resources_atlas",
        SpriteAtlas{{"ResourceIcons_Wood", "Short", "ResourceIcons_Gold", "OtherPrefix___Wood"}});
    EXPECT_EQ(GameResources::GetResourceIconName(Resource::Type::Wood), "OtherPrefix___Wood");
    EXPECT_EQ(GameResources::GetResourceIconName(Resource::Type::Gold), "ResourceIcons_Gold");
    EXPECT_EQ(GameResources::GetResourceIconName(Resource::Type::Unset), "");
    // Five characters cannot hold the prefix, so the name is reported in the log and the scan goes
    // on to the entries after it.
    EXPECT_TRUE(hw.log->Contains("\"Short\""));
}

TEST_F(RichTextTest, IconNamesAreRetriedWhileNothingMatched) {
    // No atlas has been added yet. The failed lookup must not be cached, or the second ask would
    // still give an empty name.
    EXPECT_EQ(GameResources::GetResourceIconName(Resource::Type::Stone), "");
    hw.world.assets().Add<SpriteAtlas>("sprite_atlases/resources_atlas",
                                       SpriteAtlas{{"ResourceIcons_Stone"}});
    EXPECT_EQ(GameResources::GetResourceIconName(Resource::Type::Stone), "ResourceIcons_Stone");
}

TEST_F(RichTextTest, TheSceneResourcesTeachTextsTheIconAtlas) {
    // The fixture does not reset this static table, so the case clears it on entry and again at
    // its end.
    Engine::SpriteAtlases::ResetForTests();
    hw.world.assets().Add<SpriteAtlas>("sprite_atlases/resources_atlas", SpriteAtlas{{"ResourceIcons_Gold"}});
    hw.Load(R"({"objects": [{"name": "Resources", "components": [{"type": "GameResources"}]}]})");
    EXPECT_TRUE(Engine::SpriteAtlases::Has(GameResources::RESOURCES_ATLAS, "ResourceIcons_Gold"));
    auto* label = hw.world.CreateGameObject("Label")->AddComponent<Engine::Text>();
    label->SetText("12" + GameUtils::ToIconText("ResourceIcons_Gold", 0));
    // The whole icon tag is reduced to one placeholder character, U+FFFC, after the two digits.
    EXPECT_EQ(label->parsedText(), "12\uFFFC");
    Engine::SpriteAtlases::ResetForTests();
}

TEST_F(RichTextTest, BuildingNamesFallBackToTheSplitTypeName) {
    EXPECT_EQ(GameUtils::GetBuildingNameByType(Building::Type::PumpkinField), "PUMPKIN FIELD");
    EXPECT_EQ(GameUtils::GetBuildingNameByType(Building::Type::WitchHut), "WITCH HUT");
}

TEST(CombatChecks, EnemyAimedEffectsCrossTeams) {
    using T = AbilityData::Target;
    // Enemy needs two different teams, so 0 against 1 applies and 0 against 0 does not.
    struct Case {
        int32_t a, b;
        T target;
        bool applies;
    } cases[] = {
        {0, 1, T::Enemy, true}, {0, 0, T::Enemy, false}, {1, 1, T::Friendly, true}, {0, 1, T::Self, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(GameUtils::EnemyTargetCheck(c.a, c.b, c.target), c.applies)
            << c.a << c.b << static_cast<int>(c.target);
    }
}

TEST(CombatChecks, DebugDamageEffectHitsEveryCategoryAtOnce) {
    Effect e = GameUtils::CreateDamageEffect(42.0f);
    ASSERT_EQ(e.targetStats.size(), 1u);
    EXPECT_EQ(e.targetStats[0], EffectType::DealDamage);
    EXPECT_EQ(e.application, EffectApplication::Instant);
    EXPECT_FLOAT_EQ(e.value, 42.0f);
    // 15 is binary 1111, so four category flags are set in one value.
    EXPECT_EQ(static_cast<int32_t>(e.effectedCategories), 15);
    EXPECT_TRUE(e.uid.empty());
    EXPECT_TRUE(GameUtils::IsAnimal(Resource::Type::Chicken));
    EXPECT_FALSE(GameUtils::IsAnimal(Resource::Type::Roast));
}

} // namespace
