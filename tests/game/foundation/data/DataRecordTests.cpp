/*
 * Loads game records from JSON files through the world's asset store and checks defaults, error
 * messages and size validation. Each test writes its files below a temporary content folder, then
 * asks the store for them by id, which is the path under "data" without the extension. The fixture
 * must point the world at that folder and register the game's record types before the first
 * lookup.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene/AssetStore.h"
#include "game/foundation/data/GameDataRegistration.h"
#include "game/foundation/data/UnitData.h"
#include "game/foundation/data/UnitGridData.h"
#include "tests/support/HeadlessWorld.h"

namespace {

// A content folder of its own, so that broken records can be written.
class DataRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder carries the running test's name, so tests run in parallel processes do not
        // share files. Anything left by an interrupted run is deleted before the folder is
        // created.
        dir =
            std::filesystem::temp_directory_path() /
            ("bonehold_data_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
        hw.world.SetContentDirectory(dir.string());
        RegisterGameData(hw.world.assets());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& id, const std::string& text) {
        // An id may contain folders, as "units/Ghoul" does, so the parent directory is created
        // first. The temporary stream closes at the end of its statement, so the text is on disk
        // before a test loads it.
        std::filesystem::create_directories((dir / "data" / id).parent_path());
        std::ofstream(dir / "data" / (id + ".json")) << text;
    }
    // Gives the message of the load error, or an empty string if the record loaded. An unexpected
    // success therefore fails the caller's search for the offending member.
    std::string LoadError(const std::string& id) {
        try {
            hw.world.assets().Get<UnitData>(id);
        } catch (const Engine::LoadError& e) {
            return e.what();
        }
        return "";
    }

    TestSupport::HeadlessWorld hw;
    std::filesystem::path dir;
};

TEST_F(DataRecordTest, FieldsLoadWithTheirDefaultsAndTheAssetName) {
    Write("units/Ghoul",
          R"({"type": "UnitData", "fields": {"maxHealth": 80, "type": 512, "abilities": ["bite"]}})");
    auto ghoul = hw.world.assets().Get<UnitData>("units/Ghoul");
    EXPECT_EQ(ghoul->maxHealth, 80);
    EXPECT_EQ(ghoul->type, UnitType::Skeleton);
    // Neither radius is in the file, so these are the record's own defaults. The id below comes
    // from the last part of the path, in lower case.
    EXPECT_FLOAT_EQ(ghoul->aggroOffRadius, 15.0f);
    EXPECT_FLOAT_EQ(ghoul->sizeRadius, 0.65f);
    EXPECT_EQ(ghoul->ToId(), "ghoul");
}

TEST_F(DataRecordTest, UnknownMembersFailNamingTheirPlace) {
    struct Case {
        const char* name;
        const char* text;
        const char* mentions;
    } cases[] = {
        {"typo", R"({"type": "UnitData", "fields": {"maxHealht": 80}})", "maxHealht"},
        {"top level", R"({"type": "UnitData", "extra": 1})", "extra"},
        {"wrong kind", R"({"type": "UnitData", "fields": {"maxHealth": "lots"}})", "maxHealth"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(std::string("units/") + c.name, c.text);
        std::string error = LoadError(std::string("units/") + c.name);
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST_F(DataRecordTest, GridMustMatchItsSize) {
    // Three cells cannot fill a 2 by 2 grid, so loading throws. The second record has the four
    // cells needed and uses another id.
    Write("grid",
          R"({"type": "UnitGridData", "fields": {"gridSize": [2, 2], "oneDimensionalGrid": [1, 0, 2]}})");
    EXPECT_THROW(hw.world.assets().Get<UnitGridData>("grid"), Engine::LoadError);
    Write("grid_ok",
          R"({"type": "UnitGridData", "fields": {"gridSize": [2, 2], "oneDimensionalGrid": [1, 0, 2, 0]}})");
    auto grid = hw.world.assets().Get<UnitGridData>("grid_ok");
    EXPECT_EQ(grid->unitPlacement[0][1], UnitGridData::Priorities::P1);
    EXPECT_EQ(grid->GetIndexInGrid(0, {}), 0);
}

} // namespace
