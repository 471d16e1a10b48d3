/*
 * Checks the debug bar carried by a unit and the unit card. The debug bar appears when the static
 * DebuggerCombat switch is on and it has been toggled, and it then refreshes health, damage and
 * ability cooldowns as frames pass. ShowBar brings it to that state; tests then change the unit,
 * step once and read the images and texts. The card has no such cycle: one Setup call looks the
 * unit up in the database and fills it.
 */
#include "tests/game/combat/CombatFixture.h"

#include <nlohmann/json.hpp>

#include "engine/ui/Image.h"
#include "engine/ui/RegisterUIComponents.h"
#include "engine/ui/Text.h"
#include "game/combat/CombatComponent.h"
#include "game/devtools/DebuggerCombat.h"
#include "game/foundation/data/AbilityData.h"
#include "game/foundation/data/UnitDatabase.h"
#include "game/ui/RegisterUIGameComponents.h"
#include "game/ui/world/UIUnitCard.h"
#include "game/ui/world/UIUnitInfo.h"

namespace {

using namespace CombatTesting;

// The image sits on the root and the text on a child, and the cooldown test looks for each in that
// place. The bar makes a copy of this template for the unit's ability.
constexpr const char* kCooldown = R"({ "id": "cd", "name": "Cooldown",
    "components": [ { "type": "RectTransform" }, { "type": "Image" } ],
    "children": [ { "id": "label", "name": "Label", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] })";

// A unit of 100 health and 12.5 damage with one ability, carrying its debug bar.
class UIUnitInfoTest : public CombatFixture {
protected:
    // The switch is static, so it is reset before the bar exists. The types are registered before
    // the template that names them is added, and the ability is in place before the bar's first
    // step, when ShowBar starts it.
    void SetUp() override {
        DebuggerCombat::ResetForTests();
        Engine::RegisterUIComponents(w.registry());
        RegisterUIGameComponents(w.registry());
        unit = MakeUnit(Data(100, 12.5f));
        auto slash = std::make_shared<AbilityData>();
        slash->simplifiedName = "slash";
        slash->cooldown = 2.0f;
        unit->Combat()->AddAbility("slash", slash);
        // Being a child of the unit is the bar's one link to it here; no field is set to the unit.
        Engine::GameObject* root = w.world.CreateGameObject("UnitInfo", &unit->transform());
        info = root->AddComponent<UIUnitInfo>();
        info->cooldownList = &Child(root, "Cooldowns")->transform();
        info->cooldownPrefab = w.world.templates().Add("ui/cooldown", nlohmann::json::parse(kCooldown));
        Engine::GameObject* health = Child(root, "Health");
        info->healthImage = health->AddComponent<Engine::Image>();
        // Kept by the test alone and never assigned to the bar, which has to find this text
        // beneath its health image.
        healthValue = Child(health, "Value")->AddComponent<Engine::Text>();
        info->damage = Child(root, "Damage")->AddComponent<Engine::Text>();
    }
    void TearDown() override { DebuggerCombat::ResetForTests(); }
    Engine::GameObject* Child(Engine::GameObject* parent, const char* name) {
        return w.world.CreateGameObject(name, &parent->transform());
    }
    // The switch on, the bar started and shown.
    void ShowBar() {
        // The switch comes first because Toggle(true) shows nothing while it is off. The step
        // before Toggle lets the bar start, and the one after it fills in the values.
        DebuggerCombat::unitBars = true;
        w.Step();
        info->Toggle(true);
        w.Step();
    }

    Unit* unit = nullptr;
    UIUnitInfo* info = nullptr;
    Engine::Text* healthValue = nullptr;
};

TEST_F(UIUnitInfoTest, HiddenUnlessTheSwitchIsOnAndFollowsItsChanges) {
    w.Step();
    EXPECT_FALSE(info->gameObject().activeSelf());
    info->Toggle(true);
    EXPECT_FALSE(info->gameObject().activeSelf()) << "the switch is off";
    DebuggerCombat::unitBars = true;
    // The flag and its event are separate: setting the flag notifies nobody, so the test sets the
    // new value and then raises the event.
    DebuggerCombat::onUnitBarChanged.Invoke(true);
    EXPECT_TRUE(info->gameObject().activeSelf());
    DebuggerCombat::unitBars = false;
    DebuggerCombat::onUnitBarChanged.Invoke(false);
    EXPECT_FALSE(info->gameObject().activeSelf());
}

TEST_F(UIUnitInfoTest, EachAbilityGetsACooldownNamedInCapitalsRedWhileCoolingDown) {
    ShowBar();
    ASSERT_EQ(info->cooldownList->children().size(), 1u);
    Engine::GameObject& cooldown = info->cooldownList->children()[0]->gameObject();
    EXPECT_EQ(cooldown.GetComponentInChildren<Engine::Text>()->text(), "SLASH");
    auto* image = cooldown.GetComponent<Engine::Image>();
    // A full green image means ready. While cooling down the image is red and its fill is the time
    // left divided by the ability's cooldown of 2 s.
    EXPECT_EQ(image->fillAmount(), 1.0f);
    EXPECT_EQ(image->color(), Engine::Color(0.0f, 1.0f, 0.0f, 1.0f));
    unit->Combat()->Abilities()[0]->GoOnCooldown();
    const float left = unit->Combat()->Abilities()[0]->Cooldown();
    // Without time left on the cooldown the comparison below would say nothing about the fill.
    ASSERT_GT(left, 0.0f);
    w.Step();
    // The time left is read again after the step, since the frame has used some of it up and the
    // value from before would be too high.
    EXPECT_FLOAT_EQ(image->fillAmount(), unit->Combat()->Abilities()[0]->Cooldown() / 2.0f);
    EXPECT_EQ(image->color(), Engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(UIUnitInfoTest, DamageShowsTwoDecimalsAndHealthItsNumber) {
    ShowBar();
    EXPECT_EQ(info->damage->text(), "12.50");
    EXPECT_EQ(healthValue->text(), "100.00") << "the number format keeps two decimals";
}

// One row: the health left out of 100, which is also the percentage, and the colour expected for
// it.
struct HealthCase {
    const char* name;
    int32_t health;
    Engine::Color color;
};
// Defined before the table, which copies it while being initialised; objects within one source
// file are initialised in order.
const Engine::Color kYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
// Rows sit on both sides of each limit. Exactly 0.5 is still green and exactly 0.25 still yellow,
// so both limits belong to the higher band.
const HealthCase kHealth[] = {
    {"HalfIsGreen", 50, {0.0f, 1.0f, 0.0f, 1.0f}},
    {"BelowHalfIsYellow", 49, kYellow},
    {"AQuarterIsYellow", 25, kYellow},
    {"BelowAQuarterIsRed", 24, {1.0f, 0.0f, 0.0f, 1.0f}},
};
// Adds a parameter to the existing fixture, so each row gets a fresh unit and bar.
class UIUnitInfoHealth : public UIUnitInfoTest, public ::testing::WithParamInterface<HealthCase> {};
TEST_P(UIUnitInfoHealth, TheHealthBarTakesItsFractionsColour) {
    ShowBar();
    // The unit starts at 100, so the change is negative: for 49 it is -51, leaving a fill of 0.49.
    unit->ModifyHealth(static_cast<float>(GetParam().health - 100));
    w.Step();
    EXPECT_FLOAT_EQ(info->healthImage->fillAmount(), static_cast<float>(GetParam().health) / 100.0f);
    EXPECT_EQ(info->healthImage->color(), GetParam().color);
}
INSTANTIATE_TEST_SUITE_P(Table, UIUnitInfoHealth, ::testing::ValuesIn(kHealth),
                         [](const auto& info) { return std::string(info.param.name); });

// The bar was visible and the switch stays on, so the unit's death alone has to hide it within a
// frame.
TEST_F(UIUnitInfoTest, ADeadUnitsBarHides) {
    ShowBar();
    unit->ModifyHealth(-100.0f);
    w.Step();
    EXPECT_FALSE(info->gameObject().activeSelf());
}

// Adds nothing to the combat fixture but a name of its own; the test uses its world and unit
// database.
class UIUnitCardTest : public CombatFixture {};

TEST_F(UIUnitCardTest, ShowsTheUnitsIconAndNameInCapitals) {
    auto archer = std::make_shared<UnitData>();
    archer->icon = "Icon_Archer";
    archer->unitName = "Archer";
    // The card is given just a key, so the entry has to be in the database before Setup looks it
    // up.
    unitDatabase->map["archer"] = archer;
    Engine::GameObject* root = w.world.CreateGameObject("Card");
    auto* card = root->AddComponent<UIUnitCard>();
    card->unitIcon = w.world.CreateGameObject("Icon", &root->transform())->AddComponent<Engine::Image>();
    card->unitName = w.world.CreateGameObject("Name", &root->transform())->AddComponent<Engine::Text>();
    card->Setup("archer", true);
    EXPECT_EQ(card->unitIcon->sprite, "Icon_Archer");
    EXPECT_EQ(card->unitName->text(), "ARCHER");
}

} // namespace
