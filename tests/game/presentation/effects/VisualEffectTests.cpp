/*
 * Tests small visual helpers one by one: blob shadows, team colours, a scale cap, rotation helpers
 * and footstep dust, and then the changed flag of transforms that the scale cap depends on. Each
 * test builds its objects in a headless world, steps it and reads the result from the components.
 * Where a component takes its settings as it wakes, the object is kept inactive until they are
 * set. Physics and the pool manager hold static state, so the tests that use them reset it before
 * and after.
 */
#include "game/presentation/effects/BlobShadowCaster.h"
#include "game/presentation/effects/ConstantRotationMultiTarget.h"
#include "game/presentation/effects/FixedRotation.h"
#include "game/presentation/effects/MaxScaleLimit.h"
#include "game/presentation/effects/PlayFootstepVFX.h"
#include "game/presentation/effects/TeamEffect.h"
#include "game/presentation/effects/TurnToCenterOnEnable.h"

#include "engine/physics/Physics.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/base/character/CharacterBody.h"
#include "game/foundation/core/PoolManager.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Engine::Vector3;

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class ShadowTest : public ::testing::Test {
protected:
    ShadowTest() { Engine::Physics::ResetForTests(); }
    ~ShadowTest() override { Engine::Physics::ResetForTests(); }

    // The carrier stays inactive until the fields are set, because the shadow is made as the
    // caster wakes. The projection mask is bit 3, which matches the layer that MakeGround uses;
    // with another layer the caster would find no ground.
    BlobShadowCaster* MakeCaster(bool stickToGround) {
        Engine::GameObject* carrier = h.world.CreateGameObject("Carrier");
        carrier->SetActive(false);
        auto* caster = carrier->AddComponent<BlobShadowCaster>();
        caster->stickToGround = stickToGround;
        caster->offsetFromGround = 0.05f;
        caster->projectionLayers = 1 << 3;
        carrier->SetActive(true);
        return caster;
    }
    // The box is 4 wide and deep and 1 high around its centre, so its top lies 0.5 above the given
    // point and it reaches 2 units to each side.
    void MakeGround(Vector3 at) {
        Engine::GameObject* ground = h.world.CreateGameObject("Ground");
        ground->SetLayer(3);
        ground->transform().SetPosition(at);
        ground->AddComponent<Engine::BoxCollider>()->size = {4, 1, 4};
    }
    TestSupport::HeadlessWorld h{0.02f};
};

// The uneven turns about all three axes add up over five frames. The shadow is a child and would
// roll along, so its world rotation has to be set again in each frame to stay at 90 degrees about
// x.
TEST_F(ShadowTest, AFlatShadowStaysFlatWhileItsCarrierRolls) {
    BlobShadowCaster* caster = MakeCaster(false);
    Engine::Transform& carrier = caster->transform();
    for (int i = 0; i < 5; ++i) {
        carrier.Rotate({37, 11, 53});
        carrier.Translate({0, 0.5f, 0});
        h.Step(1);
        ExpectNear(caster->_blobShadow->transform().eulerAngles(), {90, 0, 0});
    }
    EXPECT_EQ(caster->_blobShadow->gameObject().name, "Blob_Shadow");
    EXPECT_EQ(caster->_blobShadow->sortingOrder, -5);
}

TEST_F(ShadowTest, AGroundShadowSitsOnTheGroundAndKeepsItsPlaceOverAGap) {
    MakeGround({0, -0.5f, 0});  // top at y = 0
    BlobShadowCaster* caster = MakeCaster(true);
    // x = 1 and z = 1 lie within the 2 units the box reaches, so the shadow lands at the ground's
    // 0 plus the offset of 0.05. The later position at 30 is far outside.
    caster->transform().SetPosition({1, 0.5f, 1});
    h.Step(2);
    ExpectNear(caster->_blobShadow->transform().position(), {1, 0.05f, 1});
    caster->transform().SetPosition({30, 0.5f, 30});  // nothing below
    h.Step(2);
    // Moved with its carrier (it is a child) but set back to where the ground last was.
    ExpectNear(caster->_blobShadow->transform().position(), {1, 0.05f, 1});
}

// The carrier never becomes active, so waking has not made a shadow yet. OverrideScale has to make
// it first, or the scale would have nothing to go to.
TEST_F(ShadowTest, OverridingTheScaleBeforeTheShadowExistsMakesIt) {
    Engine::GameObject* carrier = h.world.CreateGameObject("Carrier");
    carrier->SetActive(false);
    auto* caster = carrier->AddComponent<BlobShadowCaster>();
    ASSERT_FALSE(caster->_blobShadow);
    caster->OverrideScale(0.8f);
    ASSERT_TRUE(caster->_blobShadow);
    ExpectNear(caster->_blobShadow->transform().localScale(), {0.8f, 0.8f, 0.8f});
}

// Both lists hold two entries, so side 2 is the first index past the end, and start colour and
// lifetime colour keep their defaults. Side 1 then picks red and the blue gradient, which shows
// that the lists were usable all along.
TEST(TeamEffect, ASideBeyondTheListsChangesNothing) {
    TestSupport::HeadlessWorld h;
    auto* object = h.world.CreateGameObject("Hit");
    auto* system = object->AddComponent<Engine::ParticleSystem>();
    auto* effect = object->AddComponent<TeamEffect>();
    Engine::Gradient blue;
    blue.colorKeys = {{Engine::Color(0, 0, 1, 1), 0.0f}};
    effect->teamColorPerLifetime = {Engine::Gradient{}, blue};
    effect->teamStartColor = {Engine::MinMaxGradient(Engine::Color::green()), Engine::MinMaxGradient(Engine::Color::red())};
    effect->Setup(2);
    EXPECT_EQ(system->main.startColor.color, Engine::Color::white());
    EXPECT_EQ(system->colorOverLifetime.color.mode, Engine::MinMaxGradient::Mode::Color);
    effect->Setup(1);
    EXPECT_EQ(system->main.startColor.color, Engine::Color::red());
    EXPECT_EQ(system->colorOverLifetime.color.mode, Engine::MinMaxGradient::Mode::Gradient);
}

TEST(MaxScaleLimit, CapsOnlyOnceTheTransformChanged) {
    TestSupport::HeadlessWorld h;
    auto objects = std::vector<Engine::GameObject*>{h.world.CreateGameObject("Big")};
    Engine::Transform& t = objects[0]->transform();
    t.SetLocalScale({3, 3, 3});
    // Setting the scale has raised the changed flag. It is cleared here so that the first two
    // frames give the limiter no reason to look, and the scale of 3 stays.
    t.SetHasChanged(false);
    auto* limit = objects[0]->AddComponent<MaxScaleLimit>();
    limit->limitY = true;
    limit->maxY = 2.0f;
    h.Step(2);
    EXPECT_EQ(t.localScale(), Vector3(3, 3, 3));
    // Moving the object raises the same flag as scaling it, so even this unrelated change leads to
    // the cap. Only y drops from 3 to 2, as no limit is switched on for x and z.
    t.SetLocalPosition({1, 0, 0});
    h.Step(1);
    EXPECT_EQ(t.localScale(), Vector3(3, 2, 3));
}

TEST(ConstantRotationMultiTarget, WithoutTargetsItRemovesItself) {
    TestSupport::HeadlessWorld h;
    auto* object = h.world.CreateGameObject("Spinner");
    object->AddComponent<ConstantRotationMultiTarget>();
    h.Step(1);
    // The component is freed with its removal, so only its object can be asked.
    EXPECT_EQ(object->GetComponent<ConstantRotationMultiTarget>(), nullptr);
}

// At the origin the direction to the centre has zero length, and normalising it could give NaN,
// which would spread through every child transform. The rotation is expected to stay at identity
// instead.
TEST(TurnToCenterOnEnable, AtTheOriginItKeepsAnIdentityTurn) {
    TestSupport::HeadlessWorld h;
    auto* object = h.world.CreateGameObject("Centre");
    object->SetActive(false);
    object->AddComponent<TurnToCenterOnEnable>();
    object->SetActive(true);
    const Engine::Quaternion q = object->transform().rotation();
    EXPECT_FALSE(std::isnan(q.x) || std::isnan(q.w));
    EXPECT_EQ(q, Engine::Quaternion::identity());
    object->transform().SetPosition({0, 0, 10});
    // Switching the object off and on enables the component again, which is when it turns. From z
    // = 10 the centre lies towards -z.
    object->SetActive(false);
    object->SetActive(true);
    ExpectNear(object->transform().forward(), {0, 0, -1});
}

TEST(PlayFootstepVFX, DustReturnsToItsPoolAfterTwoAndAHalfSecondsOfGameTime) {
    TestSupport::HeadlessWorld h(0.5f);
    PoolManager::ResetForTests();
    // The dust template names its component by type, so the render components have to be
    // registered before an object can be made from it.
    Engine::RegisterRenderComponents(h.registry());
    Engine::TemplateRef dustTemplate = h.world.templates().Add(
        "vfx/step_dust", nlohmann::json::parse(R"({"name": "StepDust", "components": [{"type": "ParticleSystem"}]})"));
    auto* character = h.world.CreateGameObject("Character");
    auto* foot = h.world.CreateGameObject("FootLeft", &character->transform());
    foot->transform().SetPosition({2, 0, 1});
    // The foot bone and the dust template are filled in while the character sleeps, so both are
    // there when the components wake.
    character->SetActive(false);
    auto* body = character->AddComponent<CharacterBody>();
    body->boneMap[CharacterBody::Bone::FootLeft].Reset(&foot->transform());
    auto* steps = character->AddComponent<PlayFootstepVFX>();
    steps->stepDust = dustTemplate;
    character->SetActive(true);
    steps->PlayLeftFoot();
    auto* system = h.world.FindObjectOfType<Engine::ParticleSystem>(true);
    ASSERT_NE(system, nullptr);
    Engine::GameObject* dust = &system->gameObject();
    EXPECT_TRUE(system->isPlaying());
    EXPECT_EQ(dust->transform().position(), Vector3(2, 0, 1));
    // Steps are 0.5 s long, so four make 2 s and the fifth reaches 2.5 s. The dust is only
    // switched off on its return and not destroyed, which is why its pointer can still be asked
    // afterwards.
    h.Step(4);  // 2 s
    EXPECT_TRUE(dust->activeSelf());
    h.Step(1);
    EXPECT_FALSE(dust->activeSelf());
    PoolManager::ResetForTests();
}

}  // namespace

namespace {

// Making a child below a moved parent does not count as a change, but scaling that parent later
// does, since it alters where the child ends up in the world. Detaching the child raises its flag
// too.
TEST(TransformChanged, IsFalseForNewAndLoadedObjectsAndSetByOwnOrAncestorChanges) {
    TestSupport::HeadlessWorld h;
    auto* parent = h.world.CreateGameObject("Parent");
    parent->transform().SetPosition({1, 2, 3});
    auto* child = h.world.CreateGameObject("Child", &parent->transform());
    EXPECT_FALSE(child->transform().hasChanged());
    parent->transform().SetLocalScale({2, 2, 2});
    EXPECT_TRUE(child->transform().hasChanged());
    child->transform().SetHasChanged(false);
    EXPECT_FALSE(child->transform().hasChanged());
    child->transform().SetParent(nullptr);
    EXPECT_TRUE(child->transform().hasChanged());
    // Positions read from scene data are a starting state and leave the flag down for both the
    // root and its child. Otherwise everything that reacts to changes would run once for each
    // loaded object.
    auto loaded = h.Load(R"({"objects": [{"name": "Placed", "transform": {"position": [4, 0, 4]},
                              "children": [{"name": "Inner", "transform": {"position": [1, 0, 0]}}]}]})");
    EXPECT_FALSE(loaded[0]->transform().hasChanged());
    EXPECT_FALSE(loaded[0]->transform().GetChild(0)->hasChanged());
    h.Step(1);
    EXPECT_FALSE(loaded[0]->transform().hasChanged()) << "only code clears it, and nothing set it";
}

}  // namespace
