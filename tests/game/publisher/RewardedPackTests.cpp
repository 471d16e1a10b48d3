/*
 * Checks the packs in the world that pay a reward for a watched ad. Each pack test loads a pack
 * from scene text, runs its Setup, taps its button and waits for the ad result, then looks at the
 * inventory, the floating text and the pack's own state. A paid resource pack goes away and
 * returns at a clock second held in activateAt, while a perk pack stays away. The cutting of an
 * amount into stacks is tested on its own, without a scene.
 */
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/time/Tweens.h"
#include "game/foundation/core/GameTime.h"
#include "game/publisher/PerkPack.h"
#include "game/publisher/ResourcePack.h"
#include "game/ui/world/UIResourcePackAd.h"
#include "tests/game/publisher/RewardedFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace RewardedTest {
namespace {

using HalvaneSpace::HalvaneManager;

// The pack's button: a world canvas whose button starts popped out, with its label.
const char* ButtonTemplate = R"({ "id": "canvas", "name": "PackButton", "transform": { "position": [0, 2, 0] },
  "components": [ { "type": "RectTransform", "fields": { "sizeDelta": [300, 120] } },
                  { "type": "Canvas", "fields": { "renderMode": 2 } },
                  { "type": "UIResourcePackAd", "fields": { "text": { "ref": "canvas/button/label", "component": "Text" },
                                                            "button": { "ref": "canvas/button", "component": "Button" } } } ],
  "children": [ { "id": "button", "name": "Button", "transform": { "scale": [0, 0, 0] },
                  "components": [ { "type": "RectTransform" }, { "type": "Image" },
                                  { "type": "Button", "fields": { "onClick": [ { "target": { "ref": "canvas", "component": "UIResourcePackAd" },
                                                                                "method": "OnButton" } ] } } ],
                  "children": [ { "id": "label", "name": "Label",
                                  "components": [ { "type": "RectTransform" }, { "type": "Text", "fields": { "raycastTarget": false } } ] } ] } ] })";

// The flying piece for payment in stacks. It is registered by the one test that sets onlyText to
// false; the other packs here pay without it.
const char* GoldLoot = R"({ "id": "loot", "name": "GoldLoot", "components": [
  { "type": "Rigidbody" }, { "type": "SphereCollider", "fields": { "radius": 0.2 } },
  { "type": "Loot", "fields": { "lootType": 2, "flySpeedCurve": { "curve": [[0, 0, 1, 1], [1, 1, 1, 1]] } } } ] })";

class Packs : public Rewarded {
protected:
    void SetUp() override {
        Rewarded::SetUp();
        // The button template must be in the central data before a pack is set up, because the
        // pack's own scene text contains no button.
        central->resourcePackAdPrefab = AddTemplate("ui/pack_button", ButtonTemplate);
    }

    // A pack of `kind` at (2, 0, 3) with a trigger and a visual child, set up as the scene start does.
    template <class T = ResourcePack> T* AddPack(const std::string& kind, const std::string& fields) {
        // The kind names the component in the scene text and T is the C++ type looked up
        // afterwards. They must agree, as in AddPack<PerkPack>("PerkPack", ...), or the lookup
        // finds no pack to set up.
        auto roots = h.Load(R"({ "objects": [ { "id": "pack", "name": "Pack", "transform": { "position": [2, 0, 3] },
            "components": [ { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [2, 2, 2] } },
                            { "type": ")" + kind + R"(", "fields": )" + fields + R"( } ],
            "children": [ { "id": "visual", "name": "Visual", "transform": { "position": [0, 1, 0] } } ] } ] })");
        T* pack = roots[0]->GetComponent<T>();
        // Setup is run by hand, so the pack is ready when this returns; the helpers below reach
        // the button through uiPack and depend on that.
        pack->Setup();
        return pack;
    }
    static UIResourcePackAd& Ui(RewardedAdPack* pack) { return *pack->uiPack; }
    static std::string Label(RewardedAdPack* pack) { return Ui(pack).text->text(); }
    static Engine::Vector3 ButtonScale(RewardedAdPack* pack) { return Ui(pack).button->transform().localScale(); }
    static bool ColliderOn(RewardedAdPack* pack) { return pack->GetComponent<Engine::Collider>()->enabled(); }
    // Invokes the click event directly, past any check of the pointer or of the button's scale.
    // Tests can therefore tap without first bringing a player into the trigger.
    static void Tap(RewardedAdPack* pack) { Ui(pack).button->onClick.Invoke(); }
    // The collider is handed to the trigger methods by the tests, so its layer matters and its
    // position does not.
    Engine::Collider* ColliderOnLayer(int layer) {
        Engine::GameObject* object = h.world.CreateGameObject("Toucher");
        object->SetLayer(layer);
        return object->AddComponent<Engine::SphereCollider>();
    }
};

struct AmountCase {
    const char* name;
    Resource::Type type;
    int amount;
    const char* icon;
};

class PackAmounts : public Packs, public ::testing::WithParamInterface<AmountCase> {};

TEST_P(PackAmounts, APackReadsItsAmountByTypeAndShowsItOnItsButton) {
    const AmountCase& c = GetParam();
    auto* pack = AddPack("ResourcePack", R"({ "lootType": )" + std::to_string(static_cast<int>(c.type)) + " }");
    EXPECT_EQ(pack->reward().type, c.type);
    EXPECT_EQ(pack->reward().amount, c.amount);
    const std::string label = Label(pack);
    // Searching backwards from position 0 can match at the start alone, which makes this a prefix
    // test: the label may go on after the amount with its icon.
    EXPECT_EQ(label.rfind("+" + std::to_string(c.amount), 0), 0u) << label;
    if (*c.icon) {
        EXPECT_NE(label.find("<sprite=\"Resources_Atlas\" name=\"" + std::string(c.icon) + "\">"), std::string::npos)
            << label;
    } else {
        EXPECT_EQ(label, "+" + std::to_string(c.amount));
    }
    // The ad id is the same for each resource type in the table, although it names gold.
    EXPECT_EQ(pack->id, "rew_resources_gold");
    EXPECT_EQ(pack->AdType(), RewardedAd::Type::ResourcePack);
    EXPECT_TRUE(pack->IsActive());
    EXPECT_TRUE(ColliderOn(pack));
    EXPECT_TRUE(Ui(pack).gameObject().activeSelf());
    EXPECT_EQ(ButtonScale(pack), Engine::Vector3::zero()) << "the button waits for the player";
}

// The amounts depend on the type. The bone row makes sure that an amount of zero is kept, and not
// replaced by a default, and that its label is a plain +0.
const AmountCase AmountCases[] = {
    {"Gold", Resource::Type::Gold, 100, "ResourceIcons_Gold"},
    {"Wood", Resource::Type::Wood, 100, "ResourceIcons_Wood"},
    {"Mushroom", Resource::Type::Mushroom, 50, "ResourceIcons_Mushroom"},
    {"BoneKeepsItsZero", Resource::Type::Bone, 0, ""},
};
INSTANTIATE_TEST_SUITE_P(Types, PackAmounts, ::testing::ValuesIn(AmountCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Packs, TheButtonHangsUnderTheVisualAndTheVisualJumpsIn) {
    auto* pack = AddPack("ResourcePack", R"({ "lootType": 2 })");
    ASSERT_TRUE(pack->child);
    EXPECT_EQ(pack->child->gameObject().name, "Visual");
    EXPECT_EQ(Ui(pack).transform().parent(), pack->child.Get());
    EXPECT_EQ(Ui(pack).transform().localPosition(), Engine::Vector3(0.0f, 2.0f, 0.0f));
    // The scene places the visual at a height of 1, yet after the jump it must rest at the pack's
    // origin in full size, so the jump sets the final place itself.
    h.StepSeconds(0.3f);
    EXPECT_EQ(pack->child->localPosition(), Engine::Vector3::zero());
    EXPECT_EQ(pack->child->localScale(), Engine::Vector3::one());
}

TEST_F(Packs, ASuccessfulAdPaysIntoTheInventoryWithAFloatingTextAndTheSameSecondSchedulesTheReturn) {
    Start();
    auto* pack = AddPack("ResourcePack", R"({ "lootType": 2 })");
    const int before = Gold();
    Tap(pack);
    EXPECT_TRUE(pack->waitingForResponse);
    EXPECT_EQ(Started("rew_resources_gold"), 1u);
    WaitForResult();

    EXPECT_EQ(Gold(), before + 100);
    EXPECT_FALSE(pack->waitingForResponse);
    // The return is a clock second and not a countdown. It is compared right after the result,
    // while Now() still gives the second of the payment, and must be exactly 30 later.
    EXPECT_EQ(pack->activateAt, GameTime::Now() + 30);
    EXPECT_FALSE(pack->IsActive());
    EXPECT_FALSE(ColliderOn(pack));
    EXPECT_FALSE(Ui(pack).gameObject().activeSelf());
    const auto& text = WorldText::Spawned();
    EXPECT_EQ(text.count, 1);
    EXPECT_EQ(text.text, "+100{0}");
    EXPECT_EQ(text.pos, pack->transform().position() + Engine::Vector3(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(text.fontSize, 10.0f);
    h.StepSeconds(0.3f);
    EXPECT_EQ(pack->child->localScale(), Engine::Vector3::zero());
}

// The return follows the wall clock: a paused game (time scale 0) brings it back all the same.
TEST_F(Packs, APaidPackComesBackAtTheFirstUpdateAtItsSecondWithAFreshJumpAndTheAmountReadAgain) {
    Start();
    auto* pack = AddPack("ResourcePack", R"({ "lootType": 2 })");
    Tap(pack);
    WaitForResult();
    const int64_t at = pack->activateAt;
    ASSERT_GT(at, 0);
    manager->SetTimeScale(0.0f);
    // Changed while the pack is away, so the 70 on its return can come only from a fresh reading
    // and not from the 100 paid before.
    HalvaneManager::remoteConfig.ad_resource_pack_gold_amount = 70;

    int frames = 0;
    // The pack is checked before each step, so one that returns early fails here. When the loop
    // ends, the last step has reached the second, and no further step is made before the pack must
    // be active. The frame limit keeps a clock that stands still from hanging the test.
    while (GameTime::Now() < at) {
        ASSERT_FALSE(pack->IsActive()) << "back before its second";
        ASSERT_LT(++frames, 5000);
        h.Step();
    }
    EXPECT_TRUE(pack->IsActive()) << "back at the first update at its second";
    EXPECT_EQ(pack->activateAt, 0);
    EXPECT_TRUE(ColliderOn(pack));
    EXPECT_TRUE(Ui(pack).gameObject().activeSelf());
    EXPECT_EQ(pack->reward().amount, 70);
    EXPECT_EQ(Label(pack).rfind("+70", 0), 0u);
    // The jump needs running game time. After 0.1 seconds the visual must be in the air, whereas a
    // settled one would be at height 0.
    manager->SetTimeScale(1.0f);
    h.StepSeconds(0.1f);
    EXPECT_GT(pack->child->localPosition().y, 0.0f) << "a fresh jump";
}

struct FailureCase {
    const char* name;
    double rewardRate;
    double displayFailRate;
};

class PackFailures : public Packs, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PackFailures, AnAdWithoutItsRewardPaysNothingAndKeepsThePackOffered) {
    Start(GetParam().rewardRate, GetParam().displayFailRate);
    auto* pack = AddPack("ResourcePack", R"({ "lootType": 2 })");
    const int before = Gold();
    // The player enters first so that the button is popped in. Its scale of one at the end then
    // shows that the failure did not hide it.
    pack->OnTriggerEnter(*ColliderOnLayer(RewardedAdPack::PlayerLayer));
    h.StepSeconds(0.3f);
    Tap(pack);
    ASSERT_TRUE(pack->waitingForResponse);
    WaitForResult();
    h.StepSeconds(0.5f);

    EXPECT_EQ(Gold(), before);
    EXPECT_FALSE(pack->waitingForResponse);
    EXPECT_TRUE(pack->IsActive());
    EXPECT_EQ(pack->activateAt, 0);
    EXPECT_TRUE(ColliderOn(pack));
    EXPECT_TRUE(Ui(pack).gameObject().activeSelf());
    EXPECT_EQ(ButtonScale(pack), Engine::Vector3::one());
    EXPECT_EQ(WorldText::Spawned().count, 0);
}

// The first row displays the ad but grants no reward. The second has a reward rate of 1, so the
// missing payment must come from the failed display.
const FailureCase FailureCases[] = {
    {"Cancelled", 0.0, 0.0},
    {"DisplayFailed", 1.0, 1.0},
};
INSTANTIATE_TEST_SUITE_P(Results, PackFailures, ::testing::ValuesIn(FailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Packs, ASecondTapWhileTheAdIsPendingIsIgnored) {
    Start();
    auto* pack = AddPack("ResourcePack", R"({ "lootType": 2 })");
    const int before = Gold();
    Tap(pack);
    h.Step();
    Tap(pack);
    WaitForResult();
    // The extra second leaves room for a second ad or payment to turn up before both are counted.
    h.StepSeconds(1.0f);
    EXPECT_EQ(Started("rew_resources_gold"), 1u);
    EXPECT_EQ(Gold(), before + 100);
}

TEST_F(Packs, LootPaymentArrivesAsTenStacksOfTenEachClaimedOnce) {
    central->loot.push_back(AddTemplate("loot/gold", GoldLoot));
    Start();
    auto* pack = AddPack("ResourcePack", R"({ "lootType": 2, "onlyText": false })");
    std::vector<int> claims;
    GameEvents::OnResourceAmountChangedBy.Add([&](Resource::Type type, int amount) {
        if (type == Resource::Type::Gold) claims.push_back(amount);
    });
    const int before = Gold();
    Tap(pack);
    WaitForResult();
    // The return is scheduled when the ad is rewarded, not when the stacks land. At this moment
    // nothing has reached the inventory.
    EXPECT_EQ(pack->activateAt, GameTime::Now() + 30);
    EXPECT_TRUE(claims.empty()) << "stacks are claimed as they arrive";
    EXPECT_EQ(Gold(), before);
    h.StepSeconds(3.0f);
    // Comparing the whole list catches a stack claimed twice or left out, as well as one of the
    // wrong size: it must be ten claims of 10.
    EXPECT_EQ(claims, std::vector<int>(10, 10));
    EXPECT_EQ(Gold(), before + 100);
    EXPECT_EQ(WorldText::Spawned().text.rfind("+10", 0), 0u) << "each stack shows its own amount as it flies";
}

struct ChunkCase {
    const char* name;
    int amount;
    int wanted;
    std::vector<int> chunks;
};

class Chunks : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(Chunks, AnAmountIsCutIntoEqualChunksWithTheRemainderLast) {
    EXPECT_EQ(ResourcePack::GenerateChunks(GetParam().amount, GetParam().wanted), GetParam().chunks);
}

// The repeat constructor can make the ten equal chunks but not the odd one at the end, so the 5 is
// added separately.
std::vector<int> TenOfTenAndFive() {
    std::vector<int> chunks(10, 10);
    chunks.push_back(5);
    return chunks;
}

// The chunk size is the amount divided by the wanted count, in whole numbers and at least 1. So
// 105 in 10 gives ten chunks of 10 and a remainder of 5, eleven in all and one more than wanted.
// For 5 in 10 the division gives 0 and the chunks become ones, as they do when no stacks are
// wanted.
const ChunkCase ChunkCases[] = {
    {"HundredInTen", 100, 10, std::vector<int>(10, 10)},
    {"RemainderLast", 105, 10, TenOfTenAndFive()},
    {"SmallAmountInOnes", 5, 10, std::vector<int>(5, 1)},
    {"NoStacksWantedInOnes", 7, 0, std::vector<int>(7, 1)},
    {"NothingGivesNone", 0, 10, {}},
};
INSTANTIATE_TEST_SUITE_P(Cuts, Chunks, ::testing::ValuesIn(ChunkCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Packs, ThePlayersLayerPopsTheButtonInAndOutAndOtherLayersDoNothing) {
    auto* pack = AddPack("ResourcePack", R"({ "lootType": 2 })");
    Engine::Collider* player = ColliderOnLayer(RewardedAdPack::PlayerLayer);
    Engine::Collider* other = ColliderOnLayer(0);

    // Each wait of 0.3 seconds lets a pop finish, so the scale is read at rest and not halfway.
    pack->OnTriggerEnter(*other);
    h.StepSeconds(0.3f);
    EXPECT_EQ(ButtonScale(pack), Engine::Vector3::zero());

    pack->OnTriggerEnter(*player);
    h.StepSeconds(0.3f);
    EXPECT_EQ(ButtonScale(pack), Engine::Vector3::one());
    EXPECT_TRUE(Ui(pack).button->interactable);

    // Another object leaving must not hide the button while the player is still inside.
    pack->OnTriggerExit(*other);
    h.StepSeconds(0.3f);
    EXPECT_EQ(ButtonScale(pack), Engine::Vector3::one());

    pack->OnTriggerExit(*player);
    h.StepSeconds(0.3f);
    EXPECT_EQ(ButtonScale(pack), Engine::Vector3::zero());

    pack->OnTriggerEnter(*player);
    h.StepSeconds(0.3f);
    EXPECT_EQ(ButtonScale(pack), Engine::Vector3::one());
}

struct MessageCase {
    const char* name;
    bool connected;
    bool adLoaded;
    const char* text;
};

class PackMessages : public Packs, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(PackMessages, ATapWithoutConnectionOrAdShowsItsMessageAboveTheButtonAndAsksForNoAd) {
    const MessageCase& c = GetParam();
    Start(1.0, 0.0, c.adLoaded);
    if (!c.connected) Engine::SystemInfo::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    auto* pack = AddPack("ResourcePack", R"({ "lootType": 2 })");
    Tap(pack);
    EXPECT_FALSE(pack->waitingForResponse);
    EXPECT_EQ(Started("rew_resources_gold"), 0u);
    const auto& text = WorldText::Spawned();
    EXPECT_EQ(text.count, 1);
    EXPECT_EQ(text.text, c.text);
    EXPECT_EQ(text.fontSize, 5.0f);
    // The message sits one unit above the button and one unit towards negative z, and is half the
    // size of the payment text.
    EXPECT_EQ(text.pos, Ui(pack).button->transform().position() + Engine::Vector3(0.0f, 1.0f, -1.0f));
}

// Each row breaks one condition and keeps the other, so the text shown tells which of the two
// checks refused the tap.
const MessageCase MessageCases[] = {
    {"NoConnection", false, true, "NO INTERNET CONNECTION"},
    {"NoAdLoaded", true, false, "AD NOT READY, TRY AGAIN"},
};
INSTANTIATE_TEST_SUITE_P(Taps, PackMessages, ::testing::ValuesIn(MessageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Packs, APackDestroyedWhileItsAdShowsTakesItsResultAsNothing) {
    Start();
    auto* pack = AddPack("ResourcePack", R"({ "lootType": 2 })");
    const int before = Gold();
    Tap(pack);
    // The pack pointer must not be used from here on. The checks look at the gold and the floating
    // texts, which outlive the pack, to see that the late result has no effect.
    h.world.Destroy(&pack->gameObject());
    h.Step();
    WaitForResult();
    h.StepSeconds(0.5f);
    EXPECT_EQ(Gold(), before);
    EXPECT_EQ(WorldText::Spawned().count, 0);
}

TEST_F(Packs, APerkPackOffersSkeletonsAndOncePaidNeverComesBack) {
    Start();
    auto* pack = AddPack<PerkPack>("PerkPack", R"({ "perk": "skeleton_perk_1" })");
    EXPECT_EQ(pack->id, "rew_skeleton_perk");
    EXPECT_EQ(pack->AdType(), RewardedAd::Type::PerkPack);
    EXPECT_EQ(Label(pack), "SKELETONS");
    Tap(pack);
    WaitForResult();
    EXPECT_FALSE(pack->IsActive());
    EXPECT_FALSE(ColliderOn(pack));
    EXPECT_EQ(pack->activateAt, 0);
    // Longer than the 30 seconds after which a resource pack returns. With activateAt at 0 nothing
    // is scheduled, so the perk pack must still be away.
    h.StepSeconds(40.0f);
    EXPECT_FALSE(pack->IsActive());
}

}  // namespace
}  // namespace RewardedTest
