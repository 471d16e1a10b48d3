#include <gtest/gtest.h>

#include <memory>

#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/HeadlessWorld.h"

using Engine::MeshRenderer;
using Engine::Vector3;

namespace {

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::RegisterRenderComponents(w.registry()); }
    TestSupport::HeadlessWorld w{0.1f};
};

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(RendererTest, SceneFieldsReachEveryRendererType) {
    auto roots = w.Load(R"({"objects": [{"name": "Farm",
        "transform": {"position": [10, 0, 0], "rotation": [0, 90, 0], "scale": [2, 1, 1]},
        "components": [
          {"type": "MeshRenderer", "fields": {"shape": "Capsule", "material": "Wood", "color": [0, 1, 0],
                                              "castShadows": false}},
          {"type": "SpriteRenderer", "fields": {"sprite": "shadow", "color": "#FF000080", "sortingOrder": 3, "flipX": true}},
          {"type": "LineRenderer", "fields": {"positions": [[0, 0, 0], [0, 0, 5]], "startWidth": 0.2,
                                              "useWorldSpace": false}},
          {"type": "SkinnedMeshRenderer", "fields": {"mesh": "farmer"}}]}]})");
    Engine::GameObject* farm = roots.at(0);
    auto* mesh = farm->GetComponent<MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->shape(), Engine::PrimitiveType::Capsule);
    EXPECT_EQ(mesh->sharedMaterial()->name, "Wood");
    EXPECT_FLOAT_EQ(mesh->material().color().g, 1.0f);
    EXPECT_EQ(mesh->shadowCastingMode, Engine::ShadowCastingMode::Off);
    // A 1 x 2 x 1 capsule, stretched along x then turned a quarter about y: 1 x 2 x 2, around (10, 0, 0).
    ExpectNear(mesh->bounds().center, {10, 0, 0});
    ExpectNear(mesh->bounds().size(), {1, 2, 2});

    auto* sprite = farm->GetComponent<Engine::SpriteRenderer>();
    EXPECT_EQ(sprite->sprite, "shadow");
    EXPECT_NEAR(sprite->color.a, 0.5f, 0.01f);
    EXPECT_EQ(sprite->sortingOrder, 3);
    EXPECT_TRUE(sprite->flipX);

    auto* line = farm->GetComponent<Engine::LineRenderer>();
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_FLOAT_EQ(line->GetPosition(1).z, 5.0f);
    EXPECT_FALSE(line->useWorldSpace);
    EXPECT_EQ(farm->GetComponent<Engine::SkinnedMeshRenderer>()->mesh, "farmer");
    // Every type is a renderer to code that looks for one.
    EXPECT_EQ(farm->GetComponents<Engine::Renderer>().size(), 4u);
}

TEST_F(RendererTest, ExplicitBoundsWinOverTheShapeWhateverTheFieldOrder) {
    auto roots = w.Load(R"({"objects": [{"name": "Ground", "components": [
        {"type": "MeshRenderer", "fields": {"localBounds": {"center": [0, 1, 0], "size": [4, 2, 4]}, "shape": 4}},
        {"type": "MeshRenderer", "fields": {"shape": "Plane"}}]}]})");
    auto renderers = roots.at(0)->GetComponents<MeshRenderer>();
    ASSERT_EQ(renderers.size(), 2u);
    ExpectNear(renderers[0]->bounds().size(), {4, 2, 4});
    ExpectNear(renderers[1]->bounds().size(), {10, 0, 10});
    EXPECT_THROW(w.Load(R"({"objects": [{"name": "x", "components": [{"type": "MeshRenderer",
        "fields": {"shape": "Teapot"}}]}]})"),
                 Engine::LoadError);
}

TEST_F(RendererTest, OwnMaterialIsACopyAndPropertyBlocksStayOnTheRenderer) {
    auto shared = std::make_shared<Engine::Material>("Blink");
    Engine::GameObject* a = w.world.CreateGameObject("a");
    Engine::GameObject* b = w.world.CreateGameObject("b");
    auto* ra = a->AddComponent<Engine::SkinnedMeshRenderer>();
    auto* rb = b->AddComponent<Engine::SkinnedMeshRenderer>();
    ra->SetSharedMaterial(shared);
    rb->SetSharedMaterial(shared);
    shared->SetFloat("_BlikValue", 1.0f);
    EXPECT_FLOAT_EQ(rb->sharedMaterial()->GetFloat("_BlikValue"), 1.0f);

    ra->material().SetColor(Engine::Color(1, 1, 1, 0.25f));
    EXPECT_FLOAT_EQ(ra->material().color().a, 0.25f);
    EXPECT_FLOAT_EQ(shared->color().a, 1.0f) << "the shared material is untouched";
    EXPECT_EQ(ra->material().name, "Blink");

    Engine::MaterialPropertyBlock block;
    block.SetTexture("_MainTex", "team_red");
    ra->SetPropertyBlock(block);
    Engine::MaterialPropertyBlock read;
    ra->GetPropertyBlock(read);
    EXPECT_EQ(read.GetTexture("_MainTex"), "team_red");
    EXPECT_FALSE(rb->HasPropertyBlock());
}

TEST_F(RendererTest, LinePointsOutsideTheLineAreRefused) {
    auto* line = w.world.CreateGameObject("circle")->AddComponent<Engine::LineRenderer>();
    line->SetPositionCount(3);
    line->SetPosition(2, {1, 2, 3});
    line->SetPosition(3, {9, 9, 9});
    line->SetPosition(-1, {9, 9, 9});
    line->SetPositionCount(-2);
    EXPECT_EQ(line->positionCount(), 3);
    ExpectNear(line->GetPosition(2), {1, 2, 3});
    ExpectNear(line->GetPosition(3), {0, 0, 0});
    EXPECT_TRUE(w.log->Contains("has no point 3"));
}

} // namespace
