/*
 * Checks the content pack by loading it for real rather than by inspecting its text. FilesBelow
 * turns a folder into the ids that the scene and template loaders take, and the cases walk such
 * lists in a world that the fixture has already pointed at the content folder and given the game's
 * types. Within a case the scenes load one after another into the same world; between cases
 * nothing is kept, since gtest builds a new fixture for each.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ComponentTypes.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "game/base/areas/BaseArea.h"
#include "game/base/worship/WorshipPlace.h"
#include "game/base/worship/WorshipperSpawner.h"
#include "game/foundation/data/GameResourcesData.h"
#include "tests/support/HeadlessWorld.h"

namespace {

// Ids are paths relative to root, with forward slashes and no extension: root/a/b.json becomes
// "a/b". A root that does not exist gives an empty list instead of an exception.
std::vector<std::string> FilesBelow(const std::filesystem::path& root) {
    std::vector<std::string> ids;
    if (!std::filesystem::exists(root)) return ids;
    for (auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        ids.push_back(std::filesystem::relative(entry.path(), root).replace_extension("").generic_string());
    }
    // Directory iteration has no defined order; sorting makes the cases load things in the same
    // order on each machine.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Every scene and template of the content pack loads with the game's registered types.
class ContentScenes : public ::testing::Test {
protected:
    void SetUp() override {
        w.world.SetContentDirectory(BONEHOLD_CONTENT);
        RegisterGameTypes(w.world);
    }
    TestSupport::HeadlessWorld w;
};

TEST_F(ContentScenes, EverySceneLoads) {
    auto scenes = FilesBelow(std::filesystem::path(BONEHOLD_CONTENT) / "scenes");
    // With an empty list the loop below would run zero times and pass.
    ASSERT_FALSE(scenes.empty());
    for (const auto& name : scenes) {
        SCOPED_TRACE(name);
        auto result = w.world.scenes().LoadSceneNow(name);
        EXPECT_TRUE(result.ok()) << result.error();
    }
}

// Scenes author walkable ground and path agents; the game must know those types to load them.
TEST_F(ContentScenes, NavigationTypesAreRegistered) {
    for (const char* type : {"NavGround", "NavObstacle", "PathAgent", "StraightPathAgent", "LocalAvoidance"})
        EXPECT_TRUE(w.world.registry().Has(type)) << type;
}

TEST_F(ContentScenes, EveryTemplateInstantiates) {
    for (const auto& id : FilesBelow(std::filesystem::path(BONEHOLD_CONTENT) / "templates")) {
        SCOPED_TRACE(id);
        try {
            auto tmpl = w.world.templates().Get(id);
            EXPECT_NE(w.world.Instantiate(*tmpl), nullptr);
        } catch (const Engine::LoadError& e) {
            // A load error is recorded without leaving the test, so one run names the broken
            // templates together.
            ADD_FAILURE() << e.what();
        }
    }
}

// A spawned follower walks to the worship place of its area, and every follower needs a body.
TEST_F(ContentScenes, EveryWorshipperSpawnerLiesInAnAreaWithAWorshipPlaceAndFollowersHaveBodies) {
    auto central = w.world.assets().Get<GameResourcesData>("game_resources");
    EXPECT_FALSE(central->farmerVisuals.empty());
    EXPECT_FALSE(central->worshipperVisuals.empty());
    for (const auto& name : FilesBelow(std::filesystem::path(BONEHOLD_CONTENT) / "scenes")) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(w.world.scenes().LoadSceneNow(name).ok());
        for (WorshipperSpawner* spawner : w.world.FindObjectsOfType<WorshipperSpawner>(true)) {
            BaseArea* area = spawner->GetComponentInParent<BaseArea>();
            // Fatal because the next line dereferences area.
            ASSERT_NE(area, nullptr) << spawner->name();
            EXPECT_NE(area->GetComponentInChildren<WorshipPlace>(true), nullptr) << spawner->name();
        }
    }
}

}  // namespace
