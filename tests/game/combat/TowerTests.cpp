/*
 * Follows what a level's buildings do as they lose health: the damage stage they show, the blink
 * on a hit, the other towers they take down, the path they open and, for a main building, the end
 * of the battle. Changes of health start all of this, through ModifyHealth or ForceKill. Two
 * clocks are in use: a tower's GameUpdate advances its own ticks, while w.Step runs frames of the
 * world, so a test picks the one its timing depends on. Further suites cover the watchtower's
 * archer, the choice of health bar and the layout of a level's parts.
 */
#include "tests/game/combat/LevelFixture.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/time/Time.h"
#include "engine/animation/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/base/controls/CameraManager.h"
#include "game/combat/CombatLevelLayout.h"
#include "game/combat/WatchtowerUnit.h"

namespace {

using namespace CombatTesting;

class Towers : public LevelFixture {
protected:
    // Frames of 0.05 s make the blink's 0.1 s exactly two steps.
    void SetUp() override { w.frameDelta = 0.05f; }
    // The time scale is shared by the whole process. Resetting it here also covers a test that
    // pauses time and then stops early at a failed assertion.
    void TearDown() override { Engine::Time::SetTimeScale(1.0f); }

    // Set up on a team of its own, as a level sets it.
    template <class T = TowerUnit> T* ReadyTower(int32_t team, int32_t maxHealth, int stages) {
        T* tower = MakeTower<T>(team, maxHealth, stages);
        tower->Setup(TeamOf(team), tower->data, StrategyManager::Orders::Defend);
        return tower;
    }
    // Reads the blink's strength from the tower's material: 0.5 during a blink and 0 at rest.
    static float Blik(const TowerUnit& tower) { return tower.blikMat->GetFloat(TowerUnit::BlikProperty); }
};

struct StageCase {
    const char* name;
    int stages;
    int32_t maxHealth;
    // A fractional final maximum laid over the data's, when non-zero.
    float finalMaxHealth;
    // Added to the health after Setup has filled it, so -100 on a maximum of 300 leaves 200.
    float change;
    // The stage expected when the last one, the ruin, may be shown. `withoutLast` is the answer
    // when it is held back; the two differ only at zero health with more than one stage. Without
    // stages both are -1.
    int withLast;
    int withoutLast;
};

class TowerStages : public Towers, public ::testing::WithParamInterface<StageCase> {};

TEST_P(TowerStages, ShowTheStageOfTheHealthLeft) {
    const StageCase& c = GetParam();
    TowerUnit* tower = ReadyTower(0, c.maxHealth, c.stages);
    // Has to follow Setup, because it replaces the maximum that came from the unit's data.
    if (c.finalMaxHealth != 0.0f) tower->SetStatValue(EffectType::MaxHealth, c.finalMaxHealth);
    tower->ModifyHealth(c.change);
    EXPECT_EQ(tower->VisualStageFor(true), c.withLast) << "health " << tower->Health();
    EXPECT_EQ(tower->VisualStageFor(false), c.withoutLast);
    if (c.stages > 0) {
        EXPECT_EQ(ActiveStage(*tower), c.withLast);
    }
}

// With four stages the first three share the living health in thirds and the fourth is the ruin. A
// boundary belongs to the more damaged side: 201 of 300 is stage 0, 200 is stage 1 and 100 is
// stage 2. A single point of health still shows stage 2. A lone stage serves both as intact and as
// ruin, and health above the maximum stays at stage 0.
const StageCase kStageCases[] = {
    {"AboveTwoThirds", 4, 300, 0.0f, -99.0f, 0, 0},
    {"AtTwoThirds", 4, 300, 0.0f, -100.0f, 1, 1},
    {"AtOneThird", 4, 300, 0.0f, -200.0f, 2, 2},
    {"AtOneHealth", 4, 300, 0.0f, -299.0f, 2, 2},
    {"AtZero", 4, 300, 0.0f, -300.0f, 3, 2},
    {"WithoutStages", 0, 300, 0.0f, -300.0f, -1, -1},
    {"WithOneStageAlive", 1, 300, 0.0f, -150.0f, 0, 0},
    {"WithOneStageFallen", 1, 300, 0.0f, -300.0f, 0, 0},
    {"WithAZeroMaximum", 4, 0, 0.0f, 0.0f, 3, 2},
    // Health is clamped to the rounded maximum, 101, above the final 100.6.
    {"AboveAFractionalMaximum", 4, 100, 100.6f, 1.0f, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, TowerStages, ::testing::ValuesIn(kStageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A tower with a maximum of 0 has no health from the start. Setup still holds the ruin back and
// shows stage 2 of 0 to 3, so the ruin appears only through a fall.
TEST_F(Towers, SetupShowsTheIntactStageAndNeverTheRuin) {
    TowerUnit* tower = ReadyTower(0, 300, 4);
    EXPECT_EQ(ActiveStage(*tower), 0);
    TowerUnit* empty = ReadyTower(0, 0, 4);
    EXPECT_EQ(ActiveStage(*empty), 2) << "set up without health: the last stage waits for the fall";
}

TEST_F(Towers, HitsWithinTheIntervalBlinkOnceAndTheBlinkEndsInRealTime) {
    TowerUnit* tower = ReadyTower(1, 300, 3);
    tower->ModifyHealth(-10.0f);
    EXPECT_FLOAT_EQ(Blik(*tower), 0.5f);
    // Paused: the blink still ends 0.1 s of real time later.
    Engine::Time::SetTimeScale(0.0f);
    // Game time stands still here, so the blink's end has to be counted in unscaled time. It is
    // still lit after one frame of 0.05 s and out after the second.
    w.Step(1);
    EXPECT_FLOAT_EQ(Blik(*tower), 0.5f);
    w.Step(1);
    EXPECT_FLOAT_EQ(Blik(*tower), 0.0f);
    Engine::Time::SetTimeScale(1.0f);

    // From here the tower's own ticks count the interval between blinks. Hits after 0.05 s and 0.1
    // s neither blink nor start the interval again, otherwise the hit at 0.15 s would stay dark as
    // well. The interval runs from the last blink, not from the last hit.
    tower->GameUpdate(0.05f);
    tower->ModifyHealth(-10.0f);
    tower->GameUpdate(0.05f);
    tower->ModifyHealth(-10.0f);
    EXPECT_FLOAT_EQ(Blik(*tower), 0.0f) << "0.1 s after the blink";
    tower->ModifyHealth(10.0f);
    tower->GameUpdate(0.05f);
    tower->ModifyHealth(5.0f);
    EXPECT_FLOAT_EQ(Blik(*tower), 0.0f) << "healing never blinks";
    tower->ModifyHealth(-10.0f);
    EXPECT_FLOAT_EQ(Blik(*tower), 0.5f) << "0.15 s of ticks after the blink";
    EXPECT_FLOAT_EQ(tower->SecondsSinceLastDamage(), 0.0f);
}

struct KillCase {
    const char* name;
    // For each tower, the towers its fall takes down.
    std::vector<std::vector<int>> links;
    // The index of the tower that is struck; the others can fall only through the links.
    int hit;
};

class TowerKillLists : public Towers, public ::testing::WithParamInterface<KillCase> {};

TEST_P(TowerKillLists, TakeEveryLinkedUnitDownOnceEach) {
    const KillCase& c = GetParam();
    std::vector<TowerUnit*> towers;
    std::vector<int> falls(c.links.size(), 0);
    for (size_t i = 0; i < c.links.size(); ++i) {
        towers.push_back(ReadyTower(1, 100, 3));
        // The index is captured by value because it changes with the loop. The counters are
        // captured by reference, and their vector has its full size from the start, so it never
        // moves them.
        towers.back()->onKilled.Add([&falls, i](Unit*) { ++falls[i]; });
    }
    // A second loop is needed because a tower may link to one created after it, or to itself.
    for (size_t i = 0; i < c.links.size(); ++i) {
        for (int link : c.links[i]) towers[i]->killOnThisDestroyed.emplace_back(towers[static_cast<size_t>(link)]);
    }
    int died = 0;
    GameEvents::OnUnitDied.Add([&died](Unit*) { ++died; });

    // The first hit fells the tower. The second hit and the forced kill then strike a ruin and
    // must not start the chain or its events again.
    towers[static_cast<size_t>(c.hit)]->ModifyHealth(-100.0f);
    towers[static_cast<size_t>(c.hit)]->ModifyHealth(-100.0f);
    towers[static_cast<size_t>(c.hit)]->ForceKill();
    for (TowerUnit* tower : towers) {
        EXPECT_FALSE(tower->IsAvailable());
        EXPECT_EQ(ActiveStage(*tower), 2) << "fallen towers show their ruin";
    }
    EXPECT_EQ(falls, std::vector<int>(c.links.size(), 1));
    EXPECT_EQ(died, static_cast<int>(c.links.size()));
}

// The lists may form circles, so a fall has to stop at a tower that is already down, or it would
// never end. In the last row tower 1 is struck and takes 2 with it; 2 takes 0 and names 1, which
// has fallen; 0 names 1 again. Each tower has still fallen exactly once.
const KillCase kKillCases[] = {
    {"TwoListedUnits", {{1, 2}, {}, {}}, 0},
    {"AMutualPair", {{1}, {0}}, 0},
    {"ASelfListingTower", {{0}}, 0},
    {"AChainBackToItsStart", {{1}, {2}, {0, 1}}, 1},
};

INSTANTIATE_TEST_SUITE_P(Table, TowerKillLists, ::testing::ValuesIn(kKillCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Towers, AFallenTowerOpensTheWayThroughItsPlace) {
    auto* ground = w.world.CreateGameObject("Ground")->AddComponent<Engine::NavGround>();
    ground->size = {30, 0, 30};
    Engine::NavWorld& nav = w.world.GetOrAddService<Engine::NavWorld>();
    // A wall across the whole field.
    TowerUnit* wall = MakeTower(1, 100, 3, nullptr, {}, {1, 2, 30});
    wall->Setup(TeamOf(1), wall->data, StrategyManager::Orders::Defend);
    // These references turn false when their component is destroyed, so they can be tested after
    // the fall where a plain pointer could not.
    Engine::Ref<Engine::Collider> collider(wall->GetComponent<Engine::Collider>());
    Engine::Ref<Engine::NavObstacle> obstacle(wall->GetComponent<Engine::NavObstacle>());
    // The obstacle is in the navigation data only once a scan has run. After the fall no scan is
    // called: the rebuilt tiles show that the removal itself updates the field.
    nav.Scan();
    EXPECT_FALSE(nav.NearestPoint({0, 0, 0}, 0.2f).has_value()) << "the wall blocks its place";

    wall->ForceKill();
    EXPECT_FALSE(collider);
    EXPECT_FALSE(obstacle);
    EXPECT_GT(nav.tilesRebuilt(), 0);
    auto through = nav.NearestPoint({0, 0, 0}, 0.2f);
    ASSERT_TRUE(through.has_value());
    // The nearest point has to lie in the wall's own place, at x = 0, and not merely beside it.
    EXPECT_NEAR(through->x, 0.0f, 0.05f);
}

TEST_F(Towers, AnswerTheirRadiusPriorityAndBarHeight) {
    TowerUnit* tower = ReadyTower(1, 100, 0);
    tower->priority = 7;
    tower->transform().SetPosition({3, 1, 2});
    EXPECT_FLOAT_EQ(tower->GetRadius(), 2.5f);
    EXPECT_EQ(tower->GetPriority(), 7);
    // The bar sits 7 above the tower's own position, 1 + 7 = 8, with x and z unchanged.
    EXPECT_EQ(tower->GetHealthBarPosition(), (Engine::Vector3{3, 8, 2}));
    EXPECT_TRUE(tower->ShouldIgnoreTeamOrders()) << "a tower never calls its team to attack";
}

class MainBuildings : public Towers {
protected:
    void SetUp() override {
        Towers::SetUp();
        // 80 frames a second: 0.1 s and 1.6 s are whole frames also in summed single precision.
        w.frameDelta = 0.0125f;
        Engine::GameObject* scene = w.world.CreateGameObject("Scene");
        manager = scene->AddComponent<CombatSceneManager>();
        The::CoreSceneManager = manager;
        cameras = w.world.CreateGameObject("Cameras")->AddComponent<CameraManager>();
        // Both views need a camera in the map, since the battle starts on one and the fall of a
        // main building switches to the other. Starting on Follow makes that switch visible.
        for (GameCamera view : {GameCamera::Follow, GameCamera::Tower}) {
            auto* camera = w.world.CreateGameObject("View")->AddComponent<Engine::VirtualCamera>();
            cameras->cameraMap[view] = camera;
        }
        cameras->SetActiveCamera(GameCamera::Follow, true);
        The::CameraManager = cameras;
    }

    CombatSceneManager* manager = nullptr;
    CameraManager* cameras = nullptr;
};

TEST_F(MainBuildings, TheEnemysFallWinsTheBattleOnePointSixSecondsLater) {
    auto* building = ReadyTower<MainBuildingUnit>(1, 100, 4);
    building->transform().SetPosition({5, 0, 40});
    building->ModifyHealth(-100.0f);

    // These checks come before any step: the end of the level is announced, the camera switched
    // and the ruin shown within the call that took the last health.
    EXPECT_EQ(manager->preLevelEndedCalls, 1);
    EXPECT_EQ(cameras->GetActiveGameCamera(), GameCamera::Tower);
    // The camera is placed relative to the building at (5, 0, 40): the same x, 27 up and 27 back
    // along z.
    EXPECT_EQ(cameras->GetVirtualCamera(GameCamera::Tower)->transform().position(),
              (Engine::Vector3{5, 27, 13}));
    EXPECT_TRUE(cameras->GetVirtualCamera(GameCamera::Tower)->enabled());
    EXPECT_EQ(ActiveStage(*building), 3);
    // The ruin shows only once the camera is on its way: hide it again to see it come back.
    building->DebugSetVisualStage(0);

    // The steps add up in frames of 0.0125 s: 7 are 0.0875 s, 8 are 0.1 s, 124 are 1.55 s, 127 are
    // 1.5875 s and 128 are 1.6 s. Each pair of checks thus encloses its moment to within one
    // frame.
    w.Step(7);
    EXPECT_EQ(ActiveStage(*building), 0);
    w.Step(1);
    EXPECT_EQ(ActiveStage(*building), 3) << "at 0.1 s";
    w.Step(116);
    EXPECT_TRUE(manager->levelEndedCalls.empty()) << "at 1.55 s";
    w.Step(3);
    EXPECT_TRUE(manager->levelEndedCalls.empty()) << "a frame before 1.6 s";
    w.Step(1);
    ASSERT_EQ(manager->levelEndedCalls.size(), 1u);
    EXPECT_EQ(manager->levelEndedCalls[0], (std::pair<bool, std::string>{true, ""}));

    // 200 more frames are 2.5 s, longer than the 1.6 s delay, so a second ending started by these
    // calls would have arrived by then.
    building->ModifyHealth(-10.0f);
    building->ForceKill();
    w.Step(200);
    EXPECT_EQ(manager->preLevelEndedCalls, 1);
    EXPECT_EQ(manager->levelEndedCalls.size(), 1u) << "a ruin ends nothing twice";
}

TEST_F(MainBuildings, TheOwnFallLosesWithAnEmptyReason) {
    auto* building = ReadyTower<MainBuildingUnit>(0, 100, 4);
    building->ForceKill();
    // 128 frames of 0.0125 s are the full 1.6 s. The losing side waits as long as the winning one,
    // and the first value of the result is false because the building belongs to team 0.
    w.Step(128);
    ASSERT_EQ(manager->levelEndedCalls.size(), 1u);
    EXPECT_EQ(manager->levelEndedCalls[0], (std::pair<bool, std::string>{false, ""}));
}

TEST_F(MainBuildings, BeingTargetedIsAnnounced) {
    auto* building = ReadyTower<MainBuildingUnit>(1, 100, 0);
    // The first call comes before anyone listens and has to pass without effect. The count of 1
    // then belongs to the second call alone.
    building->OnTargeted(nullptr);
    int announced = 0;
    building->onBecameTargeted.Add([&announced] { ++announced; });
    building->OnTargeted(nullptr);
    EXPECT_EQ(announced, 1);
}

} // namespace

namespace {

using namespace CombatTesting;

class Watchtowers : public LevelFixture {};

TEST_F(Watchtowers, DressTheArcherInTheTeamColourAndShootThroughIt) {
    MakeBattle();
    strategy->AddTeam(TeamOf(1));
    auto* tower = MakeTower<WatchtowerUnit>(1, 100, 3);
    Engine::GameObject* archer = w.world.CreateGameObject("Archer");
    archer->transform().SetParent(&tower->transform(), false);
    auto* animator = archer->AddComponent<Engine::Animator>();
    auto* body = archer->AddComponent<CharacterBody>();
    // The team's number picks the entry: team 1 takes the second name, which is the texture
    // expected below.
    body->teamColors = {"Team_Blue", "Team_Red"};
    body->animator = animator;
    auto* skin = archer->AddComponent<Engine::SkinnedMeshRenderer>();
    tower->character = body;

    // Init has to run after the character is assigned and the team is known to the strategy,
    // because it takes the team from there and dresses the archer in its colour.
    tower->Init();
    EXPECT_EQ(tower->Team(), strategy->GetTeam(1));
    Engine::MaterialPropertyBlock block;
    skin->GetPropertyBlock(block);
    EXPECT_EQ(block.GetTexture(CharacterBody::main), "Team_Red");
    EXPECT_FALSE(animator->GetBool("Shoot"));
    // The call gets neither of its two arguments, so the archer's animation must start without
    // them.
    tower->Attack(nullptr, nullptr);
    EXPECT_TRUE(animator->GetBool("Shoot"));
}

TEST_F(Watchtowers, MainBuildingsTakeTheCauldronsHealthBar) {
    // The two templates differ in name and content, so that comparing them tells which one was
    // chosen. The choice follows the building's class, as both buildings have the same team and
    // health.
    database->unitHealthBar = w.world.templates().Add("ui/unit_bar", nlohmann::json::parse(R"({"id": "a"})"));
    database->cauldronHealthBar =
        w.world.templates().Add("ui/cauldron_bar", nlohmann::json::parse(R"({"id": "b"})"));
    auto* building = MakeTower<MainBuildingUnit>(1, 100, 0);
    auto* tower = MakeTower(1, 100, 0);
    EXPECT_EQ(database->GetHealthBarByType(building), database->cauldronHealthBar);
    EXPECT_EQ(database->GetHealthBarByType(tower), database->unitHealthBar);
}

class LevelLayouts : public LevelFixture {
protected:
    // Sets the parts up wrongly on purpose: the middle is scaled by 2 and its ground stands off by
    // 3 in x and z, so that lining up has something to correct. Leaving the ground out gives a
    // layout that cannot be lined up yet.
    CombatLevelLayout* MakeLayout(bool withGround) {
        Engine::GameObject* root = w.world.CreateGameObject("Level");
        auto* layout = root->AddComponent<CombatLevelLayout>();
        auto piece = [&](const char* name) {
            Engine::GameObject* object = w.world.CreateGameObject(name);
            object->transform().SetParent(&root->transform(), false);
            return &object->transform();
        };
        layout->levelStart = piece("Start");
        layout->levelMiddle = piece("Middle");
        layout->levelEnd = piece("End");
        layout->levelStart->SetPosition({0, 0, -20});
        layout->levelMiddle->SetLocalScale({2, 2, 2});
        if (withGround) AddGround(*layout->levelMiddle);
        return layout;
    }
    Engine::MeshRenderer* AddGround(Engine::Transform& middle) {
        Engine::GameObject* ground = w.world.CreateGameObject("Ground");
        ground->transform().SetParent(&middle, false);
        ground->transform().SetLocalPosition({3, 0, 3});
        auto* renderer = ground->AddComponent<Engine::MeshRenderer>();
        renderer->SetLocalBounds(Engine::Bounds({0, 0, 0}, {40, 0, 60}));
        return renderer;
    }
};

// The ground is 60 long in z, so it reaches 30 to each side of its centre. With the start at -20
// the middle goes to -20 + 30 = 10 and the end to 10 + 30 = 40. The scale and the ground's offset
// have to be reset as well, or the measured length and centre would not fit these positions.
TEST_F(LevelLayouts, LineTheMiddleAndTheEndUpAlongTheGround) {
    CombatLevelLayout* layout = MakeLayout(true);
    w.Step();
    EXPECT_EQ(layout->levelMiddle->localScale(), Engine::Vector3::one());
    EXPECT_EQ(layout->levelMiddle->Find("Ground")->localPosition(), Engine::Vector3::zero());
    // The ground's extent along z past the start, and the end at the ground's far edge.
    EXPECT_EQ(layout->levelMiddle->position(), (Engine::Vector3{0, 0, 10}));
    EXPECT_EQ(layout->levelEnd->position(), (Engine::Vector3{0, 0, 40}));
}

// Without a ground the layout leaves the middle as it is, scale included, and tries again in later
// frames. One step after the ground arrives, the end stands where it would have been from the
// start.
TEST_F(LevelLayouts, WaitForTheirGroundWithoutFailing) {
    CombatLevelLayout* layout = MakeLayout(false);
    w.Step(3);
    EXPECT_EQ(w.log->Count(Engine::LogType::Exception), 0u) << "no missing ground is read";
    EXPECT_EQ(layout->levelMiddle->localScale(), (Engine::Vector3{2, 2, 2})) << "nothing lined up yet";
    AddGround(*layout->levelMiddle);
    w.Step();
    EXPECT_EQ(layout->levelEnd->position(), (Engine::Vector3{0, 0, 40}));
}

} // namespace
