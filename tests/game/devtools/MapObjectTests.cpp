/*
 * Runs placeholders through Spawn, which either puts a copy of a variant template under the
 * placeholder's parent or removes the placeholder, and checks the registry that holds meshes and
 * matrices for a spawner's preview. The first fixture registers the component types and adds three
 * templates; its tests build a placeholder, pass Spawn a seeded generator and inspect the returned
 * copy and whether the placeholder is still alive. The second fixture reuses those templates for
 * the preview test and resets the static registry afterwards, since that outlives a single test's
 * world.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/devtools/EditorRenderer.h"
#include "game/devtools/MapObject.h"
#include "game/devtools/UnitSpawnerRenderer.h"
#include "game/foundation/core/Extensions.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using Engine::Vector3;

// Decoration variants: a 1 m cube standing on the ground, a flat plate, and a cube with a box of its own.
class MapObjectTest : public ::testing::Test {
protected:
    // The templates name MeshRenderer and BoxCollider as strings, so both groups of components are
    // registered before anything is built from them.
    void SetUp() override {
        Engine::RegisterRenderComponents(run.registry());
        Engine::RegisterPhysicsComponents(run.registry());
        auto& templates = run.world.templates();
        // The mesh child is raised by 0.5, so the unit cube spans y 0 to 1 above the root. The
        // capsule test takes its expected height and centre from these numbers.
        tall = templates.Add("decor/tall", nlohmann::json::parse(R"({"id": "rock", "name": "Rock", "children": [
            {"id": "mesh", "name": "Mesh", "transform": {"position": [0, 0.5, 0]},
             "components": [{"type": "MeshRenderer", "fields": {"shape": "Cube"}}]}]})"));
        flat = templates.Add("decor/flat", nlohmann::json::parse(R"({"id": "plate", "name": "Plate",
            "components": [{"type": "MeshRenderer", "fields": {"shape": "Plane"}}]})"));
        boxed = templates.Add("decor/boxed", nlohmann::json::parse(R"({"id": "crate", "name": "Crate",
            "components": [{"type": "MeshRenderer", "fields": {"shape": "Cube"}}, {"type": "BoxCollider"}],
            "transform": {"position": [0, 2, 0]}})"));
    }

    // Each call makes a parent of its own, so a test can scale the parent without touching other
    // placeholders. Passing false for withData leaves variantData unset, which is a different case
    // from data that holds an empty list.
    MapObject* Placeholder(std::vector<Engine::TemplateRef> variants, float weight, bool withData = true) {
        Engine::GameObject* parent = run.world.CreateGameObject("Decorations");
        Engine::GameObject* o = run.world.CreateGameObject("Placeholder", &parent->transform());
        auto* m = o->AddComponent<MapObject>();
        if (withData) {
            auto data = std::make_shared<MapObjectVariantData>();
            data->variants = std::move(variants);
            m->variantData = data;
        }
        m->weight = weight;
        return m;
    }

    // The generator's first draw in 0..100, worked out apart from the game's helpers.
    static int FirstDraw(unsigned seed) {
        // Shifting the 32-bit output right by one leaves 31 bits, and the remainder by 101 gives 0
        // to 100 inclusive. An output of 3499211612 becomes 1749605806 and then a draw of 77.
        std::mt19937 mt(seed);
        return static_cast<int>((mt() >> 1) % 101);
    }

    TestSupport::HeadlessWorld run;
    Engine::TemplateRef tall, flat, boxed;
};

// A placeholder stays when the draw is not above its weight: 100 covers every possible draw, while
// 0 is met by a draw of 0 alone. With 101 equally likely draws, 600 seeds should give about six
// zeros.
TEST_F(MapObjectTest, WeightHundredAlwaysStaysAndWeightZeroOnlyOnADrawOfZero) {
    int zeroDraws = 0;
    for (unsigned seed = 1; seed <= 600; ++seed) {
        // Two generators with the same seed let the second Spawn start from the first output as
        // well, however many outputs the first Spawn consumed. FirstDraw predicts only that first
        // output.
        std::mt19937 always(seed), rarely(seed);
        MapObject* sure = Placeholder({tall}, 100.0f);
        EXPECT_NE(sure->Spawn(always, 1.0f), nullptr) << seed;
        EXPECT_TRUE(sure->gameObject().IsAlive());

        MapObject* unlikely = Placeholder({tall}, 0.0f);
        const bool stays = FirstDraw(seed) == 0;
        zeroDraws += stays;
        EXPECT_EQ(unlikely->Spawn(rarely, 1.0f) != nullptr, stays) << seed;
        EXPECT_EQ(unlikely->gameObject().IsAlive(), stays) << seed;
    }
    // Without a zero draw the loop would pass without once seeing a placeholder of weight 0
    // survive.
    EXPECT_GT(zeroDraws, 0) << "no seed drew 0: widen the range";
}

TEST_F(MapObjectTest, TheCopySitsAtTheScaledLocalPositionWithThePlaceholdersScaleAndRotation) {
    MapObject* m = Placeholder({flat}, 100.0f);
    Engine::Transform& parent = *m->transform().parent();
    parent.SetLocalScale({2, 2, 2});
    m->transform().SetLocalPosition({1, 0, 3});
    m->transform().SetLocalScale({1.5f, 1, 1});
    m->transform().SetRotation(Engine::Quaternion::Euler(0, 90, 0));
    std::mt19937 mt(7);
    Engine::GameObject* copy = m->Spawn(mt, 4.0f);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), &parent);
    // The position is the local one times Spawn's factor: (1, 0, 3) by 4 gives (4, 0, 12) in the
    // world. The parent's scale of 2 stays out of it; otherwise x would be 8 and z 24.
    const Vector3 at = copy->transform().position();
    EXPECT_NEAR(at.x, 4.0f, 1e-4f);
    EXPECT_NEAR(at.z, 12.0f, 1e-4f);
    // The parent's scale does enter here: 1.5 by 2 gives 3 along x, and 1 by 2 gives 2 along y.
    const Vector3 scale = copy->transform().localScale();
    EXPECT_NEAR(scale.x, 3.0f, 1e-4f);
    EXPECT_NEAR(scale.y, 2.0f, 1e-4f);
    EXPECT_TRUE(Extensions::Approx(copy->transform().rotation(), m->transform().rotation(), 1e-4f));
    EXPECT_EQ(copy->GetComponent<Engine::CapsuleCollider>(), nullptr) << "a flat copy needs no collider";
    EXPECT_EQ(copy->layer(), 0);
}

TEST_F(MapObjectTest, ATallCopyWithoutAColliderGetsACapsuleOnTheDecorationLayer) {
    MapObject* m = Placeholder({tall}, 100.0f);
    std::mt19937 mt(3);
    Engine::GameObject* copy = m->Spawn(mt, 1.0f);
    ASSERT_NE(copy, nullptr);
    auto* capsule = copy->GetComponent<Engine::CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(copy->layer(), 14);
    EXPECT_NEAR(capsule->height.value(), 1.0f, 1e-4f);
    EXPECT_NEAR(capsule->radius.value(), 0.4f, 1e-4f);
    EXPECT_NEAR(Vector3(capsule->center).y, 0.5f, 1e-4f);

    // The layer changes together with the added capsule, so a copy that brings its own collider
    // keeps layer 0.
    MapObject* crate = Placeholder({boxed}, 100.0f);
    Engine::GameObject* boxedCopy = crate->Spawn(mt, 1.0f);
    ASSERT_NE(boxedCopy, nullptr);
    EXPECT_EQ(boxedCopy->GetComponent<Engine::CapsuleCollider>(), nullptr) << "it had a collider of its own";
    EXPECT_EQ(boxedCopy->layer(), 0);
}

TEST_F(MapObjectTest, VariantDataWithoutVariantsOrNoneAtAllRemovesThePlaceholder) {
    std::mt19937 mt(1);
    MapObject* empty = Placeholder({}, 100.0f);
    EXPECT_EQ(empty->Spawn(mt, 1.0f), nullptr);
    EXPECT_FALSE(empty->gameObject().IsAlive());
    MapObject* none = Placeholder({}, 100.0f, false);
    EXPECT_EQ(none->Spawn(mt, 1.0f), nullptr);
    EXPECT_FALSE(none->gameObject().IsAlive());
    // A frame runs after both removals to show that the world still updates with the placeholders
    // gone.
    run.Step();
}

class EditorPreviewTest : public MapObjectTest {
protected:
    // Runs before the fixture's world is destroyed, so the registry is emptied while the renderers
    // still exist.
    void TearDown() override { EditorRenderer::ResetForTests(); }
};

TEST_F(EditorPreviewTest, ASpawnerRendererKeepsItsVisualsMatricesUpToDateAndLeavesOnRemoval) {
    Engine::GameObject* spawner = run.world.CreateGameObject("Spawner");
    spawner->transform().SetPosition({10, 0, 0});
    auto* renderer = spawner->AddComponent<UnitSpawnerRenderer>();
    const EditorRenderer::RenderInfo* info = EditorRenderer::Find(renderer);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->meshes.empty());
    // The single listener is there before any visual is set; the count of 0 further down shows
    // that it goes when the spawner is deactivated.
    EXPECT_EQ(renderer->OnRenderUpdateRequired().Count(), 1u);

    Engine::GameObject* visual = run.world.Instantiate(*tall);
    visual->transform().SetPosition({0, 0, 5});
    renderer->SetVisualToRender(visual);
    // The entry was fetched before the visual was set, so the registry has to update it in place
    // for this pointer to show the new mesh.
    ASSERT_EQ(info->meshes.size(), 1u);
    EXPECT_EQ(info->meshes[0], Engine::PrimitiveType::Cube);
    ASSERT_EQ(info->matrices.size(), 1u);
    // The spawner's place times the part's place: (10, 0, 0) + (0, 0.5, 5).
    const Vector3 origin = info->matrices[0].MultiplyPoint3x4({0, 0, 0});
    EXPECT_NEAR(origin.x, 10.0f, 1e-4f);
    EXPECT_NEAR(origin.y, 0.5f, 1e-4f);
    EXPECT_NEAR(origin.z, 5.0f, 1e-4f);

    // The entry leaves the registry here, so info must not be read from this point on; the later
    // checks call Find again.
    spawner->SetActive(false);
    EXPECT_EQ(EditorRenderer::Find(renderer), nullptr);
    EXPECT_EQ(renderer->OnRenderUpdateRequired().Count(), 0u);
    spawner->SetActive(true);
    ASSERT_NE(EditorRenderer::Find(renderer), nullptr);
    // SetVisualToRender is not called a second time, so the renderer has to keep its visual while
    // inactive.
    EXPECT_EQ(EditorRenderer::Find(renderer)->meshes.size(), 1u) << "registering again updates at once";
}

}  // namespace
