/*
 * Checks what the level start panel shows for a given scenario index, that its hide callback fires
 * once, and that showing it prepares the progress map. The fixture publishes a five-level database
 * through the global resources and wires the panel's texts and bar. Each test then sets the saved
 * scenario index before asking the panel to update or show. Saved state and the global resources
 * are shared, so they are reset around every test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/time/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/data/LevelDatabase.h"
#include "game/foundation/save/SaveController.h"
#include "game/ui/UILevelStartPanel.h"
#include "game/ui/UIProgressMap.h"
#include "game/ui/UIProgressTile.h"
#include "tests/support/HeadlessWorld.h"

namespace {

// A panel over a levels database of five references.
class UILevelStartPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        SaveController::ResetForTests();
        auto levels = std::make_shared<LevelDatabase>();
        // Default entries are enough, because these tests depend on the number of levels and not
        // on their contents.
        levels->levelReferences.resize(5);
        database = std::make_shared<GameResourcesData>();
        database->levels = levels;
        auto* resources = w.world.CreateGameObject("GameResources")->AddComponent<GameResources>();
        resources->database = database;
        The::Resources = resources;
        Engine::GameObject* root = w.world.CreateGameObject("Panel");
        panel = root->AddComponent<UILevelStartPanel>();
        panel->progressText = w.world.CreateGameObject("Text", &root->transform())->AddComponent<Engine::Text>();
        panel->levelText = w.world.CreateGameObject("Level", &root->transform())->AddComponent<Engine::Text>();
        Engine::GameObject* bar = w.world.CreateGameObject("Bar", &root->transform());
        panel->progressBar = bar;
        // The fill sits on the bar object itself, so hiding the bar hides the fill with it.
        panel->progressFill = bar->AddComponent<Engine::Image>();
    }
    void TearDown() override {
        // The component belongs to the world, which is destroyed after TearDown, so the global
        // must not keep pointing at it.
        The::Resources = nullptr;
        SaveController::ResetForTests();
    }
    TestSupport::HeadlessWorld w;
    std::shared_ptr<GameResourcesData> database;
    UILevelStartPanel* panel = nullptr;
};

TEST_F(UILevelStartPanelTest, WhileLevelsRemainItCountsTheWonOnes) {
    SaveController::General().scenarioIndex = 3;
    panel->UpdateProgressTexts();
    // The index counts from one and names the level to play, so index 3 means two levels won: 2/5,
    // a fill of 0.4.
    EXPECT_EQ(panel->progressText->text(), "2/5");
    EXPECT_FLOAT_EQ(panel->progressFill->fillAmount(), 0.4f);
    EXPECT_TRUE(panel->progressBar->activeSelf());
    EXPECT_FALSE(panel->levelText->gameObject().activeSelf());
}

TEST_F(UILevelStartPanelTest, PastTheLastLevelItNamesTheLevel) {
    // Six is past the five levels, so the count gives way to the level's own number.
    SaveController::General().scenarioIndex = 6;
    panel->UpdateProgressTexts();
    EXPECT_EQ(panel->levelText->text(), "LEVEL 6");
    EXPECT_TRUE(panel->levelText->gameObject().activeSelf());
    EXPECT_FALSE(panel->progressBar->activeSelf());
}

TEST_F(UILevelStartPanelTest, TheHideCallbackRunsOnce) {
    int hides = 0;
    panel->SetOnHideCallback([&] { ++hides; });
    panel->Hide(false);
    // The second call finds the callback already used up.
    panel->Hide(false);
    EXPECT_EQ(hides, 1);
}

TEST_F(UILevelStartPanelTest, ShowingItSetsTheMapUpWithTheTokenOnTheCurrentLevel) {
    Engine::GameObject* board = w.world.CreateGameObject("Map", &panel->transform());
    auto* map = board->AddComponent<UIProgressMap>();
    for (int i = 0; i < 3; ++i) {
        Engine::GameObject* tile = w.world.CreateGameObject("Tile", &board->transform());
        // Tiles stand at x = 0, 3 and 6, so the third level's tile is at 6, where the token is
        // expected.
        tile->transform().SetPosition({3.0f * static_cast<float>(i), 0.0f, 0.0f});
        map->progressTiles.emplace_back(tile->AddComponent<UIProgressTile>());
    }
    map->playerFigure = &w.world.CreateGameObject("Token", &board->transform())->transform();
    panel->progressMap = map;
    SaveController::General().scenarioIndex = 3;
    panel->Show(false);
    EXPECT_EQ(panel->progressText->text(), "2/5");
    EXPECT_EQ(map->playerFigure->position(), Engine::Vector3(6.0f, 0.0f, 0.0f));
    EXPECT_EQ(map->progressTiles[0]->state(), UIProgressTile::State::Completed);
    // This fixture's TearDown leaves tweens alone, so those started by showing are ended while
    // their objects still exist.
    Engine::Tweens::KillAll();
}

} // namespace
