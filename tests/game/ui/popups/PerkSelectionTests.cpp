/*
 * Opens a perk selection popup over a small hand-built database and checks which perks it offers,
 * how their cards look and animate, and what a pick does. AddPerk and Offer decide the candidates,
 * Open shows the popup, which builds its cards at once, and the tests read them through Perks
 * before stepping frames. An open popup holds the time scale at zero, so its animations advance in
 * real time. The database must be filled, and the global resource pointer set, before the popup
 * opens.
 */
#include "tests/game/ui/popups/PopupFixture.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/data/GameUtils.h"
#include "game/foundation/data/PerkDatabase.h"
#include "game/ui/UIPerk.h"
#include "game/ui/UIPerkSelectionPopup.h"

namespace PopupTests {
namespace {

// A card prefab as JSON. Each ref is a path of ids from the root, so renaming an id means changing
// the refs that pass through it. Face must stay the first child, because FaceScale reads child 0,
// and the CanvasGroup sits on the root, where the pick test reads the alpha. The pick effect and
// star effect start inactive, so finding them active later proves that the popup or card switched
// them on.
constexpr const char* kCard = R"({ "id": "card", "name": "PerkCard",
    "components": [ { "type": "RectTransform" }, { "type": "CanvasGroup" },
                    { "type": "UIPerk", "fields": {
                        "title": { "ref": "card/face/title", "component": "Text" },
                        "description": { "ref": "card/face/description", "component": "Text" },
                        "icon": { "ref": "card/face/icon", "component": "Image" },
                        "secondaryIcon": { "ref": "card/face/secondary", "component": "Image" },
                        "bg": { "ref": "card/face", "component": "Image" },
                        "field": { "ref": "card/face/field", "component": "Image" },
                        "stars": [ { "ref": "card/face/star1" }, { "ref": "card/face/star2" }, { "ref": "card/face/star3" } ],
                        "pickEffects": [ { "ref": "card/face/picked" } ],
                        "evol": { "ref": "card/face/evol" }, "newPerk": { "ref": "card/face/new" },
                        "standartImg": "Frame_Standard", "evoImg": "Frame_Evo",
                        "starVfx": { "ref": "card/face/starVfx" } } } ],
    "children": [ { "id": "face", "name": "Face", "components": [ { "type": "RectTransform" }, { "type": "Image" } ],
      "children": [
        { "id": "title", "name": "Title", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
        { "id": "description", "name": "Description", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
        { "id": "icon", "name": "Icon", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
        { "id": "secondary", "name": "Secondary", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
        { "id": "field", "name": "Field", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
        { "id": "star1", "name": "Star1", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
        { "id": "star2", "name": "Star2", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
        { "id": "star3", "name": "Star3", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
        { "id": "picked", "name": "PickEffect", "active": false, "components": [ { "type": "RectTransform" } ] },
        { "id": "evol", "name": "Evolution", "components": [ { "type": "RectTransform" } ] },
        { "id": "new", "name": "New", "components": [ { "type": "RectTransform" } ] },
        { "id": "starVfx", "name": "StarVfx", "active": false, "components": [ { "type": "RectTransform" } ] } ] } ] })";

// The perk popup over a database of six perks, one of which needs another first; frames of 1/40 s.
class PerkSelectionTest : public PopupTest {
protected:
    // At 0.025 s a frame is half the 0.05 s stagger between two cards, fine enough to catch one
    // moving while the next still waits.
    PerkSelectionTest() : PopupTest(0.025f) {}

    void SetUp() override {
        PopupTest::SetUp();
        player = AddPlayer();
        perks = std::make_shared<PerkDatabase>();
        // These five have no requirement and are free to be offered; the digit at the end of an id
        // is its tier.
        for (const char* id : {"thick_bones_1", "sharp_claws_3", "quick_feet_2", "rot_aura_1", "bone_wall_2"})
            AddPerk(id, "");
        // The player starts without perks here, so this one is never eligible and serves as the
        // entry to be filtered out.
        AddPerk("bone_storm_3", "thick_bones_1");
        database = std::make_shared<GameResourcesData>();
        database->perks = perks;
        database->perkGroupBg[PerkData::Group::Attack] = "Bg_Attack";
        resources = w.world.CreateGameObject("GameResources")->AddComponent<GameResources>();
        resources->database = database;
        // The global is set before the popup is created, so the database can be reached from its
        // first use on.
        The::Resources = resources;

        popup = AddPopup<UIPerkSelectionPopup>("PerkSelection");
        popup->perkList = &Engine::RectTransform::Ensure(*NewWidget("PerkList", &popup->transform()));
        popup->pickText = NewWidget("PickText", &popup->transform())->AddComponent<Engine::Text>();
        popup->perkPrefab = w.world.templates().Add("ui/perk_card", nlohmann::json::parse(kCard));
    }
    void TearDown() override {
        // Cleared before the base fixture shuts down, so the global does not keep pointing at a
        // component of a finished test.
        The::Resources = nullptr;
        PopupTest::TearDown();
    }
    void AddPerk(const std::string& id, const std::string& needs) {
        auto data = std::make_shared<PerkData>();
        data->title = "Title " + id;
        data->description = "Does " + id;
        data->group = PerkData::Group::Attack;
        data->icon = "Icon_" + id;
        // An empty needs leaves the requirement list empty, which makes the perk available from
        // the start.
        if (!needs.empty()) {
            PerkRequirement requirement;
            requirement.type = PerkRequirement::Type::Perk;
            requirement.perkId = needs;
            data->perkRequirements.push_back(requirement);
        }
        // The map holds the data by id, while availablePerks lists the candidates. An id needs
        // both: the list to be considered, the map to be looked up.
        perks->map[id] = data;
        perks->availablePerks.push_back(id);
    }
    // Narrows the candidates only; the data stays in the map, so the given ids must be ones that
    // SetUp added.
    void Offer(std::vector<std::string> ids) { perks->availablePerks = std::move(ids); }
    void Open() { manager->ShowPopup<UIPerkSelectionPopup>(true, false, false, false, true); }
    std::vector<std::string> CardIds() const {
        std::vector<std::string> ids;
        for (const auto& card : popup->Perks()) ids.push_back(card->PerkId());
        return ids;
    }
    // The entrance animates the face and not the card's root, so the scale is read one level down.
    static float FaceScale(const UIPerk* card) { return card->transform().GetChild(0)->localScale().x; }
    // Counts the star objects whose own active flag is set, whichever of the three they are.
    static int ActiveStars(const UIPerk* card) {
        return static_cast<int>(std::count_if(card->stars.begin(), card->stars.end(),
                                              [](const auto& s) { return s->activeSelf(); }));
    }

    CountingPlayer* player = nullptr;
    std::shared_ptr<PerkDatabase> perks;
    std::shared_ptr<GameResourcesData> database;
    GameResources* resources = nullptr;
    UIPerkSelectionPopup* popup = nullptr;
};

TEST_F(PerkSelectionTest, TwoAvailablePerksScaleInStaggeredAtTheEndOfTheShow) {
    Offer({"thick_bones_1", "bone_storm_3", "quick_feet_2"});
    Open();
    // Three ids are offered, but the one that requires thick_bones_1 is dropped, and the popup
    // makes do with two cards.
    ASSERT_EQ(popup->Perks().size(), 2u) << "the perk needing another is left out";
    EXPECT_EQ(TimeScale(), 0.0f);
    const UIPerk* first = popup->Perks()[0].Get();
    const UIPerk* second = popup->Perks()[1].Get();
    // The show lasts D = 0.25 s: the cards start at D - 0.1 and D - 0.05.
    w.Step(5);
    EXPECT_EQ(FaceScale(first), 0.0f);
    w.Step(2);
    EXPECT_GT(FaceScale(first), 0.0f);
    EXPECT_EQ(FaceScale(second), 0.0f);
    w.Step(2);
    EXPECT_GT(FaceScale(second), 0.0f);
    // Brings the total to 29 frames, or 0.725 s, by which time both faces have reached full size.
    w.Step(20);
    EXPECT_FLOAT_EQ(FaceScale(first), 1.0f);
    EXPECT_FLOAT_EQ(FaceScale(second), 1.0f);
}

TEST_F(PerkSelectionTest, FiveAvailablePerksOfferThreeDistinctOnesInTheSeededOrder) {
    // The draw uses the shared random generator, so the seed has to be set right before each
    // opening for the two to match.
    Engine::Random::InitState(7);
    Open();
    const std::vector<std::string> first = CardIds();
    ASSERT_EQ(first.size(), 3u);
    // A set drops duplicates, so a size of 3 means that no perk was drawn twice.
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), 3u);
    for (const auto& id : first) EXPECT_NE(id, "bone_storm_3");
    popup->Hide(false);
    Engine::Random::InitState(7);
    Open();
    EXPECT_EQ(CardIds(), first);
    // Perks already lists only the new cards; the child count is read a frame later to check that
    // the old objects have left the hierarchy too.
    w.Step();
    EXPECT_EQ(popup->perkList->transform().childCount(), 3u) << "the old cards are gone";
}

TEST_F(PerkSelectionTest, ACardShowsItsPerksTextsIconAndGroupBackground) {
    Offer({"sharp_claws_3"});
    Open();
    ASSERT_EQ(popup->Perks().size(), 1u);
    const UIPerk* card = popup->Perks()[0].Get();
    EXPECT_EQ(card->title->text(), "Title sharp_claws_3");
    // Passing the expected text through the same Stylize call keeps the test independent of the
    // markup it produces.
    EXPECT_EQ(card->description->text(), GameUtils::Stylize("Does sharp_claws_3"));
    EXPECT_EQ(card->icon->sprite, "Icon_sharp_claws_3");
    EXPECT_FALSE(card->secondaryIcon->gameObject().activeSelf());
    // The background is looked up by the perk's group; Attack is the one entry SetUp provides, and
    // AddPerk puts each perk in it.
    EXPECT_EQ(card->bg->sprite, "Bg_Attack");
}

// Stars, badges and frame by the tier digit that ends the id.
struct TierCase {
    const char* id;
    int stars;
    bool evolution;
    bool fresh;
    const char* frame;
};

// Inherits the whole popup fixture and adds the parameter, so each tier runs against a freshly
// built popup.
class PerkTierTest : public PerkSelectionTest, public ::testing::WithParamInterface<TierCase> {};

TEST_P(PerkTierTest, TheTierDigitSetsStarsBadgesAndFrame) {
    const TierCase& c = GetParam();
    // Offering a single id guarantees that card 0 is the perk of this case, whatever order the
    // popup draws in.
    Offer({c.id});
    Open();
    ASSERT_EQ(popup->Perks().size(), 1u);
    const UIPerk* card = popup->Perks()[0].Get();
    EXPECT_EQ(ActiveStars(card), c.stars);
    EXPECT_EQ(card->evol->activeSelf(), c.evolution);
    EXPECT_EQ(card->newPerk->activeSelf(), c.fresh);
    EXPECT_EQ(card->field->sprite, c.frame);
}

// The ids double as test names, so they may contain only letters, digits and underscores and must
// differ from each other. Tier 1 is the one marked new, and tier 3 the one with the evolution
// badge and frame.
INSTANTIATE_TEST_SUITE_P(Tiers, PerkTierTest,
                         ::testing::Values(TierCase{"thick_bones_1", 1, false, true, "Frame_Standard"},
                                           TierCase{"quick_feet_2", 2, false, false, "Frame_Standard"},
                                           TierCase{"sharp_claws_3", 3, true, false, "Frame_Evo"}),
                         [](const auto& info) { return std::string(info.param.id); });

TEST_F(PerkSelectionTest, WithNothingToOfferItClosesAtOnceAndTheGameRunsOn) {
    // The sole candidate lacks its required perk, so the list is not empty but nothing in it can
    // be offered.
    Offer({"bone_storm_3"});
    Open();
    EXPECT_TRUE(popup->Perks().empty());
    // No frame is stepped before these checks, so the closing has to happen within the opening
    // call itself.
    EXPECT_FALSE(Shown(popup));
    EXPECT_EQ(manager->ActivePopupCount(), 0);
    EXPECT_EQ(TimeScale(), 1.0f);
    // A final scale of 1 alone would not show that time was handled; the record must also hold at
    // least two settings and end on the running one.
    ASSERT_GE(scenes->timeScales.size(), 2u);
    EXPECT_EQ(scenes->timeScales.back(), 1.0f);
}

TEST_F(PerkSelectionTest, APickAddsThePerkAndHidesInRealTimeWhileTheGameStandsStill) {
    Offer({"thick_bones_1", "quick_feet_2"});
    Open();
    // Half a second is enough for the popup's show to end and both cards to start scaling in
    // before the pick.
    w.Step(20);
    UIPerk* picked = popup->Perks()[0].Get();
    UIPerk* other = popup->Perks()[1].Get();
    // The id is read from the card, not taken from the offered list, because the popup may draw in
    // another order.
    const std::string id = picked->PerkId();
    picked->OnSelection();
    EXPECT_TRUE(picked->Selected);
    EXPECT_EQ(player->Perks(), (std::vector<std::string>{id}));
    EXPECT_TRUE(picked->pickEffects[0]->activeSelf());
    EXPECT_EQ(TimeScale(), 0.0f);
    // After 0.3 s the rejected card is fully transparent, while the picked card's sequence still
    // keeps the popup open.
    w.Step(12);
    EXPECT_FLOAT_EQ(other->GetComponent<Engine::CanvasGroup>()->alpha(), 0.0f);
    EXPECT_TRUE(Shown(popup));
    // The picked card's sequence: 0.15 + 0.3 + 0.4 s, then the closing quarter second.
    w.StepSeconds(1.0f);
    EXPECT_FALSE(Shown(popup));
    EXPECT_EQ(TimeScale(), 1.0f);
    // The card is still read after the popup has hidden, so hiding must leave its cards in place
    // until a later opening replaces them.
    EXPECT_TRUE(picked->starVfx->activeSelf());
}

TEST_F(PerkSelectionTest, ATapBesideTheCardsPunchesThePickText) {
    Open();
    popup->OnClickAnywhere();
    w.Step(4);
    // At 0.1 s the punch is under way. The check accepts a scale on either side of 1, since a
    // punch may swing both ways, and half a second later it must have settled exactly.
    EXPECT_NE(popup->pickText->transform().localScale().x, 1.0f);
    w.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(popup->pickText->transform().localScale().x, 1.0f);
}

} // namespace
} // namespace PopupTests
