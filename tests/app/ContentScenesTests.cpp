#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ComponentTypes.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "tests/support/HeadlessWorld.h"

namespace {

std::vector<std::string> FilesBelow(const std::filesystem::path& root) {
    std::vector<std::string> ids;
    if (!std::filesystem::exists(root)) return ids;
    for (auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        ids.push_back(std::filesystem::relative(entry.path(), root).replace_extension("").generic_string());
    }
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
            ADD_FAILURE() << e.what();
        }
    }
}

}  // namespace
