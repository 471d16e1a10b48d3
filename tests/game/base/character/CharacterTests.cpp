/*
 * Checks how a character offers nearby colliders to its components on each physics step, and how
 * its tools and body visuals follow. ProbeComponent takes the place of a real component: it logs
 * each call, keeps the colliders it was given and returns a scripted answer. Components are added
 * as children first, then Setup makes the character ready, and only after that does stepping the
 * world reach them. The tools fixture extends this with a resource database, an animated body and
 * a holder for tool models. The last tests cover team colours and the search for the closest
 * object without a Character.
 */
#include "game/base/character/Character.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/SphereCollider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/core/The.h"
#include "tests/support/game/PlayerTestScene.h"

#include <gtest/gtest.h>

namespace {

// Records what the character offered it; acts when told to.
class ProbeComponent : public CharacterComponent {
public:
    int order = std::numeric_limits<int>::max();
    bool ownOrder = false;
    int mask = 1;
    bool acts = false;
    std::vector<std::string>* calls = nullptr;
    std::vector<Engine::Collider*> seen;

    // Without an index of its own the probe answers with the base class value, which lets a test
    // cover components that never chose a priority.
    int GetOrderIndex() override { return ownOrder ? order : CharacterComponent::GetOrderIndex(); }
    int GetInteractionLayer() override { return mask; }
    bool DoAction(std::span<Engine::Collider* const> objects) override {
        // Logged before the answer is returned, so a probe that declines still shows up in the
        // order.
        if (calls) calls->push_back(name());
        // The span is only a view of the caller's list, so the pointers are copied for checks made
        // after the step.
        seen.assign(objects.begin(), objects.end());
        return acts;
    }
};

class CharacterTest : public ::testing::Test {
protected:
    // Setup is left to the tests, because each has to add its own components before it.
    void SetUp() override {
        hero = w().world.CreateGameObject("Hero");
        character = hero->AddComponent<Character>();
    }
    // A negative order means no index of its own. The mask has one bit per layer, so the default
    // 1024 is layer 10 and 64 is layer 6. The probes share one call log, which shows their order
    // relative to each other.
    ProbeComponent* AddProbe(const std::string& name, int order, bool acts, int mask = 1024) {
        auto* probe = w().world.CreateGameObject(name, &hero->transform())->AddComponent<ProbeComponent>();
        probe->ownOrder = order >= 0;
        probe->order = order;
        probe->acts = acts;
        probe->mask = mask;
        probe->calls = &calls;
        return probe;
    }
    Engine::SphereCollider* AddCollider(const std::string& name, Engine::Vector3 position, int layer) {
        Engine::GameObject* object = w().world.CreateGameObject(name);
        object->SetLayer(layer);
        object->transform().SetPosition(position);
        auto* collider = object->AddComponent<Engine::SphereCollider>();
        collider->radius = 0.25f;
        return collider;
    }
    TestSupport::HeadlessWorld& w() { return scene.w; }

    PlayerTests::PlayerWorld scene{0.02f};
    Engine::GameObject* hero = nullptr;
    Character* character = nullptr;
    std::vector<std::string> calls;
};

TEST_F(CharacterTest, ComponentsTryInPriorityOrderAndTheFirstThatActsEndsTheStep) {
    struct Case {
        const char* name;
        // Hierarchy order: name, order index (-1: none of its own), acts.
        std::vector<std::tuple<std::string, int, bool>> components;
        std::vector<std::string> expectedCalls;
    };
    const Case cases[] = {
        {"nobody acts: all in ascending order",
         {{"gatherer", 2, false}, {"picker", 0, false}, {"engage", 1, false}},
         {"picker", "engage", "gatherer"}},
        {"a carrying picker stops the others",
         {{"gatherer", 2, true}, {"picker", 0, true}, {"engage", 1, true}},
         {"picker"}},
        {"the middle one acts",
         {{"gatherer", 2, false}, {"picker", 0, false}, {"engage", 1, true}},
         {"picker", "engage"}},
        {"equal indices keep hierarchy order", {{"b", 1, false}, {"a", 1, false}}, {"b", "a"}},
        {"no index of its own sorts last", {{"plain", -1, false}, {"ranked", 5, false}}, {"ranked", "plain"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A world of its own keeps the components of earlier cases from answering in this one.
        PlayerTests::PlayerWorld fresh{0.02f};
        Engine::GameObject* root = fresh.w.world.CreateGameObject("Hero");
        auto* subject = root->AddComponent<Character>();
        std::vector<std::string> order;
        for (const auto& [name, index, acts] : c.components) {
            // Children are created in the listed order, and that order decides between equal
            // indices.
            auto* probe =
                fresh.w.world.CreateGameObject(name, &root->transform())->AddComponent<ProbeComponent>();
            probe->ownOrder = index >= 0;
            probe->order = index;
            probe->acts = acts;
            probe->calls = &order;
        }
        subject->Setup();
        // A single step has to ask each component at most once. No collider was placed, so
        // components are asked even with nothing to act on.
        fresh.w.Step();
        EXPECT_EQ(order, c.expectedCalls);
    }
}

// The character stays idle until Setup, even with a component in place and several steps run.
TEST_F(CharacterTest, NothingRunsBeforeSetup) {
    AddProbe("picker", 0, false);
    w().Step(3);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(character->CanAutoplayActions());
}

// The search uses the combined mask of the components and stops at ten colliders. The picker's own
// mask covers only layer 10, yet it also receives two deposits from layer 6, so a component must
// expect objects that belong to others.
TEST_F(CharacterTest, OnlyTenCollidersOfTheComponentsLayersTakePart) {
    ProbeComponent* picker = AddProbe("picker", 0, false, 1024);
    AddProbe("gatherer", 2, false, 64);
    std::vector<Engine::Collider*> pickables;
    for (int i = 0; i < 8; ++i)
        pickables.push_back(AddCollider("pick" + std::to_string(i), {0.2f * i, 0, 1}, 10));
    std::vector<Engine::Collider*> deposits;
    for (int i = 0; i < 4; ++i)
        deposits.push_back(AddCollider("deposit" + std::to_string(i), {0, 0, -0.2f * i}, 6));
    // Two colliders that must stay out: the first is near but on a layer no component asked for,
    // the second is on layer 10 but out of reach.
    AddCollider("unit", {1, 0, 0}, 12);
    AddCollider("far", {0, 0, 6}, 10);
    character->Setup();
    EXPECT_EQ(character->LayerMask(), 1024 | 64);
    w().Step();
    ASSERT_EQ(picker->seen.size(), 10u);
    // Twelve candidates in range: the query's first ten, in creation order, and no other layers.
    std::vector<Engine::Collider*> expected = pickables;
    expected.push_back(deposits[0]);
    expected.push_back(deposits[1]);
    EXPECT_EQ(picker->seen, expected);
}

// Adds what tools need: a database with one model for each of three tools, and a body whose bone
// map names the holder. Setup comes last, once the database, body and gatherer are in place.
class CharacterToolsTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        auto data = std::make_shared<GameResourcesData>();
        for (ToolType type : {ToolType::Axe, ToolType::Pickaxe, ToolType::Staff}) {
            auto tool = std::make_shared<ToolData>();
            tool->toolType = type;
            // The id serves as both template key and object name, so it has to differ for each
            // tool.
            const std::string id = "tools/" + std::to_string(static_cast<int>(type));
            tool->toolVisuals.push_back({w().world.templates().Add(id, {{"name", id}}), ""});
            data->tools.push_back(tool);
        }
        resources = w().world.CreateGameObject("Resources")->AddComponent<GameResources>();
        resources->database = data;
        // This is a global, so it has to be pointed at the current test's world before the
        // character is set up.
        The::Resources = resources;
        Engine::GameObject* body = w().world.CreateGameObject("Body", &hero->transform());
        holder = w().world.CreateGameObject("ToolHolder", &body->transform());
        auto* animator = body->AddComponent<Engine::Animator>();
        auto* characterBody = body->AddComponent<CharacterBody>();
        characterBody->animator = animator;
        characterBody->boneMap[CharacterBody::Bone::ToolHolder] = &holder->transform();
        // Besides standing in for a gatherer, this probe is the clock for PhysicsSteps, which
        // counts its calls.
        gatherer = AddProbe("gatherer", 2, false, 64);
        character->Setup();
        ASSERT_NE(character->Tools(), nullptr);
    }
    // Gives null when the lookup leaves the pointer unset, so callers can tell a missing model
    // from a hidden one.
    Engine::GameObject* Model(ToolType type) {
        Engine::GameObject* model = nullptr;
        character->Tools()->GetCachedTool(type, model);
        return model;
    }
    // Steps frames until the character has run `steps` more physics steps.
    void PhysicsSteps(size_t steps) {
        // One probe logs one call per physics step, so the growth of the log counts steps, and
        // frames without a physics step add nothing. A second probe sharing the log would make the
        // count run too fast.
        const size_t target = calls.size() + steps;
        while (calls.size() < target) w().Step();
    }

    GameResources* resources = nullptr;
    Engine::GameObject* holder = nullptr;
    ProbeComponent* gatherer = nullptr;
};

TEST_F(CharacterToolsTest, GatheringSwitchesTheModelInHandAndReusesIt) {
    character->Tools()->EquipTool(ToolType::Staff);
    // Drops animator entries left by set-up and equipping, so the counts below cover gathering
    // alone.
    character->Body()->GetAnimator()->ClearHistory();
    character->AnimateGathering(ToolType::Axe);
    EXPECT_EQ(character->Tools()->EquippedTool(), ToolType::Axe);
    ASSERT_NE(Model(ToolType::Axe), nullptr);
    EXPECT_TRUE(Model(ToolType::Axe)->activeSelf());
    EXPECT_FALSE(Model(ToolType::Staff)->activeSelf());
    EXPECT_EQ(character->Body()->GetAnimator()->history().size(), 1u);

    Engine::GameObject* axe = Model(ToolType::Axe);
    character->AnimateGathering(ToolType::Staff);
    character->AnimateGathering(ToolType::Axe);
    // Same pointer and only two children under the holder: going back to the axe shows the old
    // model again instead of creating a third.
    EXPECT_EQ(Model(ToolType::Axe), axe);
    EXPECT_EQ(holder->ChildCount(), 2u);
    // The staff only equips: one more "Hit" for the second axe swing and nothing for the staff.
    EXPECT_EQ(character->Body()->GetAnimator()->history().size(), 2u);
}

TEST_F(CharacterToolsTest, TheStaffReturnsOnlyAfterOnePointThreeFiveSecondsWithoutAction) {
    character->AnimateGathering(ToolType::Axe);
    gatherer->acts = true;
    PhysicsSteps(1);
    gatherer->acts = false;
    // These 40 idle steps are 0.8 s. Had the next action not restarted the count, the staff would
    // be back well before the 67 idle steps that follow are over.
    PhysicsSteps(40);
    // An action restarts the count.
    gatherer->acts = true;
    PhysicsSteps(1);
    gatherer->acts = false;
    PhysicsSteps(67); // 1.34 s
    EXPECT_EQ(character->Tools()->EquippedTool(), ToolType::Axe);
    PhysicsSteps(1); // 1.36 s
    EXPECT_EQ(character->Tools()->EquippedTool(), ToolType::Staff);
    EXPECT_TRUE(Model(ToolType::Staff)->activeSelf());
    EXPECT_FALSE(Model(ToolType::Axe)->activeSelf());
}

TEST_F(CharacterToolsTest, AcquiredToolsAndAnInvalidDefault) {
    CharacterTools* tools = character->Tools();
    // Set-up appends every type again, duplicates included.
    EXPECT_EQ(tools->AcquiredTools().size(), 8u);
    EXPECT_TRUE(tools->HasTool(ToolType::Invalid));
    tools->EquipTool(ToolType::Axe);
    // An invalid default hides the model in hand but leaves EquippedTool at the axe, so that value
    // alone does not prove that a tool is visible.
    tools->SetDefaultTool(ToolType::Invalid);
    tools->EquipDefaultTool();
    EXPECT_FALSE(Model(ToolType::Axe)->activeSelf());
    EXPECT_EQ(tools->EquippedTool(), ToolType::Axe);
}

TEST(CharacterBodyTest, TeamColourNeedsTextures) {
    PlayerTests::PlayerWorld scene{0.02f};
    Engine::GameObject* body = scene.w.world.CreateGameObject("Body");
    auto* renderer = scene.w.world.CreateGameObject("Mesh", &body->transform())
                         ->AddComponent<Engine::SkinnedMeshRenderer>();
    auto* characterBody = body->AddComponent<CharacterBody>();
    // With no textures listed, the call must leave the renderer untouched rather than index into
    // an empty list. Once the list is filled, index 1 picks its second entry and reaches the
    // renderer on the child object.
    characterBody->SetTeamColor(0);
    EXPECT_FALSE(renderer->HasPropertyBlock());
    characterBody->teamColors = {"team_blue", "team_red"};
    characterBody->SetTeamColor(1);
    Engine::MaterialPropertyBlock block;
    renderer->GetPropertyBlock(block);
    EXPECT_EQ(block.GetTexture("_MainTex"), "team_red");
}

// The smallest type the search accepts: all it needs is GetTransform. It does not own the
// transform, which lives in the test's world.
struct Spot {
    Engine::Transform* t;
    Engine::Transform* GetTransform() { return t; }
};

TEST(CharacterComponentExtensionsTest, ClosestInteractableTakesTheFirstOnATie) {
    PlayerTests::PlayerWorld scene{0.02f};
    auto make = [&](Engine::Vector3 p) {
        auto* o = scene.w.world.CreateGameObject("spot");
        o->transform().SetPosition(p);
        return Spot{&o->transform()};
    };
    Spot a = make({2, 0, 0}), b = make({-2, 0, 0}), c = make({1, 0, 0});
    std::vector<Spot*> items{&a, &b, &c};
    EXPECT_EQ(CharacterComponentExtensions::GetClosestInteractable(items, {}, -1), &c);
    // Here c, which sits at index 2 and at distance 1, is passed over. That leaves a and b tied at
    // distance 2, and the earlier one wins.
    EXPECT_EQ(CharacterComponentExtensions::GetClosestInteractable(items, {}, 2), &a);
    EXPECT_EQ(CharacterComponentExtensions::GetClosestInteractable(std::vector<Spot*>{}, {}, -1), nullptr);
}

} // namespace
