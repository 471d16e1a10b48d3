/*
 * Checks how the progress map lays out its tiles for the saved level and moves the player token,
 * including the hop after a win, the idle bounce and the collecting of a reward card. A test sets
 * the level with WonLevels and, for a hop, the static animateNext flag, and then calls Setup,
 * which reads both. The movement runs on tweens, so tests step an exact number of frames at 60 per
 * second and compare the token with a tile's placement. Save data, the flag and The::Resources
 * outlive a single test and are therefore reset around each one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/time/Tweens.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/data/LevelDatabase.h"
#include "game/foundation/save/SaveController.h"
#include "game/ui/UIProgressMap.h"
#include "game/ui/UIProgressTile.h"
#include "tests/support/HeadlessWorld.h"

namespace {

// Five tiles two units apart, each with its highlight and two state objects, a token and a jump
// effect, over a levels database of five references.
class UIProgressMapTest : public ::testing::Test {
protected:
    // Static state is reset first, so a level or hop flag from an earlier test cannot leak in. The
    // resources with their five level references are in place before the map exists.
    void SetUp() override {
        SaveController::ResetForTests();
        UIProgressMap::ResetForTests();
        auto levels = std::make_shared<LevelDatabase>();
        levels->levelReferences.resize(5);
        database = std::make_shared<GameResourcesData>();
        database->levels = levels;
        auto* resources = w.world.CreateGameObject("GameResources")->AddComponent<GameResources>();
        resources->database = database;
        The::Resources = resources;
        Engine::GameObject* root = w.world.CreateGameObject("Map");
        map = root->AddComponent<UIProgressMap>();
        for (int i = 0; i < 5; ++i) {
            Engine::GameObject* object = w.world.CreateGameObject("Tile" + std::to_string(i), &root->transform());
            object->transform().SetPosition({2.0f * static_cast<float>(i), 0.0f, 0.0f});
            auto* tile = object->AddComponent<UIProgressTile>();
            tile->tileHighlight = Child(object, "Highlight");
            tile->stateNormal = Child(object, "Normal");
            tile->stateCompleted = Child(object, "Completed");
            // The token's spot is half a unit above its tile, so Spot(i) is (2i, 0.5, 0); for tile
            // 2 that is (4, 0.5, 0).
            Engine::GameObject* spot = Child(object, "Player");
            spot->transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
            tile->playerPlacement = &spot->transform();
            map->progressTiles.emplace_back(tile);
        }
        map->playerFigure = &w.world.CreateGameObject("Token", &root->transform())->transform();
        map->playerJumpEffect = Child(root, "JumpEffect");
    }
    // Tweens stop while the objects they move still exist, since the world is destroyed after
    // this. The::Resources points into that world and is cleared for the same reason.
    void TearDown() override {
        Engine::Tweens::KillAll();
        The::Resources = nullptr;
        UIProgressMap::ResetForTests();
        SaveController::ResetForTests();
    }
    Engine::GameObject* Child(Engine::GameObject* parent, const std::string& name) {
        return w.world.CreateGameObject(name, &parent->transform());
    }
    UIProgressTile& Tile(int i) const { return *map->progressTiles[i]; }
    Engine::Vector3 Spot(int i) const { return Tile(i).GetPlayerPlacement().position(); }
    Engine::Vector3 Token() const { return map->playerFigure->position(); }
    // The saved index counts from 1 while tiles count from 0. Two won levels store 3, and the
    // current tile is then index 2.
    static void WonLevels(int won) { SaveController::General().scenarioIndex = won + 1; }

    TestSupport::HeadlessWorld w;
    std::shared_ptr<GameResourcesData> database;
    UIProgressMap* map = nullptr;
};

// With two levels won, tiles 0 and 1 are completed, tile 2 is normal and highlighted, and tiles 3
// and 4 are normal without a highlight.
TEST_F(UIProgressMapTest, TilesBelowTheCurrentLevelAreCompletedAndOnlyItsTileIsHighlighted) {
    WonLevels(2);
    map->Setup();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const bool done = i < 2;
        EXPECT_EQ(Tile(i).state(), done ? UIProgressTile::State::Completed : UIProgressTile::State::Normal);
        EXPECT_EQ(Tile(i).stateCompleted->activeSelf(), done);
        EXPECT_EQ(Tile(i).stateNormal->activeSelf(), !done);
        EXPECT_EQ(Tile(i).tileHighlight->activeSelf(), i == 2);
    }
    EXPECT_EQ(Token(), Spot(2));
    EXPECT_FALSE(map->playerJumpEffect->activeSelf());
}

TEST_F(UIProgressMapTest, AfterAWinTheTokenHopsFromThePreviousTileOneSecondLaterAndUnlocksItsTile) {
    WonLevels(2);
    // Set before Setup, which reads the flag to choose between placing the token on the current
    // tile and starting it one tile back.
    UIProgressMap::animateNext = true;
    map->Setup();
    EXPECT_FALSE(UIProgressMap::animateNext) << "cleared as soon as the hop is set";
    EXPECT_EQ(Token(), Spot(1));
    EXPECT_TRUE(map->playerJumpEffect->activeSelf());
    EXPECT_EQ(map->playerJumpEffect->transform().position(), Spot(1));
    EXPECT_FALSE(Tile(2).tileHighlight->activeSelf()) << "lit only when the token lands";

    // 60 frames are the full second of waiting. Frame 61 must already show movement, and by frame
    // 70 the hop has ended.
    w.Step(60);
    EXPECT_EQ(Token(), Spot(1)) << "waiting out the second";
    w.Step();
    EXPECT_GT(Token().x, Spot(1).x);
    EXPECT_GT(Token().y, Spot(1).y) << "in the air";
    w.Step(9);
    EXPECT_EQ(Token(), Spot(2));
    EXPECT_TRUE(Tile(2).tileHighlight->activeSelf());
    EXPECT_EQ(Tile(2).state(), UIProgressTile::State::Normal);
}

// The first tile has no tile before it to hop from, so the token is placed at once and its
// highlight does not wait for a landing.
TEST_F(UIProgressMapTest, OnTheFirstTileThereIsNoHop) {
    WonLevels(0);
    UIProgressMap::animateNext = true;
    map->Setup();
    EXPECT_EQ(Token(), Spot(0));
    EXPECT_TRUE(UIProgressMap::animateNext) << "kept for a setup that hops";
    EXPECT_TRUE(Tile(0).tileHighlight->activeSelf());
    // Long enough for the wait and a hop, yet well short of the 180 frames after which the idle
    // bounce would move the token.
    w.Step(70);
    EXPECT_EQ(Token(), Spot(0));
}

TEST_F(UIProgressMapTest, TheIdleTokenRisesAfterThreeSecondsTurnsAndComesBack) {
    WonLevels(0);
    map->Setup();
    // Taken after Setup, so the rise is measured from the tile's placement and not from where the
    // token was created.
    const float height = Token().y;
    w.Step(179);
    EXPECT_EQ(Token().y, height) << "still waiting";
    w.Step(10);
    EXPECT_FLOAT_EQ(Token().y, height + 1.25f) << "risen over the 0.15 s after 3 s";
    w.Step(10);
    EXPECT_EQ(Token().y, height) << "back down over the next 0.15 s";
    // This reaches frame 369, or 6.15 s. The first bounce ended at 3.3 s, and after another 3 s of
    // waiting the next would start at 6.3 s, so the token must be at rest.
    w.Step(170);
    EXPECT_EQ(Token().y, height);
}

// An empty tile list must leave everything as it was: the flag stays set and the token stays at
// the origin, where it was created.
TEST_F(UIProgressMapTest, AMapWithoutTilesDoesNothing) {
    map->progressTiles.clear();
    WonLevels(3);
    UIProgressMap::animateNext = true;
    map->Setup();
    w.Step(120);
    EXPECT_TRUE(UIProgressMap::animateNext);
    EXPECT_EQ(Token(), Engine::Vector3());
}

TEST_F(UIProgressMapTest, ACardOnTheLandingTileIsCollectedWithItsEffectAndThenGone) {
    // The effect has a child so the test can see that layer 5 reaches the whole copy and not just
    // its root.
    database->rewardCollectEffect =
        w.world.templates().Add("fx/reward", nlohmann::json::parse(R"({ "id": "fx", "name": "RewardFx",
            "children": [ { "id": "spark", "name": "Spark" } ] })"));
    WonLevels(2);
    UIProgressMap::animateNext = true;
    map->unitCardsMap["archer"] = "Card_Archer";
    map->PlaceCard(Tile(2), "archer");
    Engine::Transform* card = Tile(2).transform().Find("Card");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->gameObject().layer(), 5);
    EXPECT_EQ(card->gameObject().GetComponent<Engine::SpriteRenderer>()->sprite, "Card_Archer");
    // This reference turns false once the object is destroyed, whereas the plain card pointer
    // would dangle.
    Engine::Ref<Engine::GameObject> held = &card->gameObject();
    map->Setup();
    // The token has landed by frame 70. The effect is already there, while the card is still
    // shrinking and has to exist.
    w.Step(70);
    Engine::Transform* effect = Tile(2).transform().Find("RewardFx");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->gameObject().layer(), 5);
    EXPECT_EQ(effect->Find("Spark")->gameObject().layer(), 5);
    ASSERT_TRUE(held);
    w.Step(60);
    EXPECT_FALSE(held) << "shrunk away and destroyed";
}

} // namespace
