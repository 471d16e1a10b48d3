/*
 * Checks that shipped scene and perk JSON agree with names the game code relies on. For each scene
 * in the parameter table, the scene file is loaded and its whole object tree is searched for UI
 * manager lists, and every expected panel and popup must appear in them. Extra entries in the
 * scene are accepted, since only missing ones fail. A separate test checks perk ids against the
 * asset references and the list of available perks.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/JsonFile.h"

namespace {

std::filesystem::path ContentRoot() {
    const char* source = std::getenv("BONEHOLD_SOURCE_DIR");
    // An unset or empty variable falls back to the working directory, which must then be the one
    // that holds "content".
    return (source && *source ? std::filesystem::path(source) : std::filesystem::current_path()) / "content";
}

// The component types the scene's UI manager lists under `field`.
std::set<std::string> ListedTypes(const nlohmann::json& objects, const std::string& field) {
    std::set<std::string> types;
    // Explicit stack of pointers into the caller's JSON, so nested objects are visited at any
    // depth and nothing is copied. The order doesn't matter because results go into a set.
    std::vector<const nlohmann::json*> pending;
    for (const auto& o : objects) pending.push_back(&o);
    while (!pending.empty()) {
        const nlohmann::json& o = *pending.back();
        pending.pop_back();
        for (const auto& c : o.value("components", nlohmann::json::array())) {
            // Lists from several managers in one scene merge into a single set.
            if (c.value("type", "") != "UIManager" || !c.contains("fields")) continue;
            for (const auto& entry : c["fields"].value(field, nlohmann::json::array()))
                types.insert(entry.value("component", ""));
        }
        // Children are reached through at(), which returns a reference. value() would return a
        // temporary copy and leave dangling pointers on the stack.
        if (o.contains("children"))
            for (const auto& child : o.at("children")) pending.push_back(&child);
    }
    return types;
}

struct SceneInterface {
    const char* scene;
    std::vector<std::string> panels;
    std::vector<std::string> popups;
};

class SceneInterfaceTest : public ::testing::TestWithParam<SceneInterface> {};

// Every panel and popup the scene's code opens is one its UI manager knows.
TEST_P(SceneInterfaceTest, TheUiManagerListsEveryPanelAndPopupTheSceneOpens) {
    const SceneInterface& expected = GetParam();
    const auto scene = Engine::ReadJsonFile((ContentRoot() / "scenes" / (std::string(expected.scene) + ".json")).string());
    const auto objects = scene.at("objects");
    const auto panels = ListedTypes(objects, "panels");
    const auto popups = ListedTypes(objects, "popups");
    for (const auto& panel : expected.panels) EXPECT_TRUE(panels.count(panel)) << panel;
    for (const auto& popup : expected.popups) EXPECT_TRUE(popups.count(popup)) << popup;
}

// The name generator drops the two leading underscores, so "__BaseScene" runs as BaseScene. Scene
// names need at least two characters and must stay unique.
INSTANTIATE_TEST_SUITE_P(
    Scenes, SceneInterfaceTest,
    ::testing::Values(SceneInterface{"__BaseScene",
                                     {"UIBasePanel", "UILevelUpPanel"},
                                     {"UISettingsPopup", "UIRateUsPopup", "UIExitPopup", "UILevelSelectPopup"}},
                      SceneInterface{"__CombatScene",
                                     {"UICombatPanel", "UILevelCompletePanel", "UILevelFailedPanel"},
                                     {"UISettingsPopup", "UIDeathPopup", "UIPerkSelectionPopup"}}),
    [](const auto& info) { return std::string(info.param.scene).substr(2); });

// The perk cards read the tier from the id's last character.
TEST(PerkContent, EveryPerkIdEndsInItsTierDigitAndNamesItsOwnFile) {
    const auto root = ContentRoot() / "data";
    const auto database = Engine::ReadJsonFile((root / "perks" / "perk_database.json").string()).at("fields");
    // An empty map would let the loop below pass without checking anything.
    ASSERT_FALSE(database.at("map").empty());
    for (const auto& [id, ref] : database.at("map").items()) {
        ASSERT_FALSE(id.empty());
        const char tier = id.back();
        EXPECT_TRUE(tier >= '1' && tier <= '3') << id;
        EXPECT_EQ(ref.value("asset", ""), "perks/" + id);
    }
    // One-way check: an id may be in the map without being available, but not the reverse.
    for (const auto& id : database.at("availablePerks")) EXPECT_TRUE(database.at("map").contains(id)) << id;
}

} // namespace
