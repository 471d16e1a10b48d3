/*
 * Tests two label helpers against a main camera that the fixture places at z = -10: one hides a
 * canvas group once its corners leave the view, the other turns a label with the camera. Each
 * label is put together while inactive, so its components wake only when everything they look up
 * is in place.
 */
#include "game/presentation/effects/Billboard.h"
#include "game/presentation/effects/ToggleCanvasGroupOutsideCamera.h"

#include "engine/camera/Camera.h"
#include "engine/core/Random.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/core/Utils.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

namespace {

class LabelTest : public ::testing::Test {
protected:
    LabelTest() {
        // Utils keeps static state between tests, so it is cleared before this camera exists and
        // again after the test.
        Utils::ResetForTests();
        auto* camObject = h.world.CreateGameObject("Main Camera");
        camObject->transform().SetPosition({0, 0, -10});
        camera = camObject->AddComponent<Engine::Camera>();
        camera->isMain = true;
    }
    ~LabelTest() override { Utils::ResetForTests(); }
    TestSupport::HeadlessWorld h;
    Engine::Camera* camera = nullptr;
};

TEST_F(LabelTest, CornersAreReadAgainOnlyAfterTheDrawnFrameCountAndAlphaOnlyWrittenOnAChange) {
    // The fixed seed makes the drawn frame count repeatable; the test itself relies only on the
    // range 30 to 119.
    Engine::Random::InitState(3);
    auto* label = h.world.CreateGameObject("Label");
    label->SetActive(false);
    label->AddComponent<Engine::RectTransform>()->SetSizeDelta({1, 1});
    auto* group = label->AddComponent<Engine::CanvasGroup>();
    auto* toggle = label->AddComponent<ToggleCanvasGroupOutsideCamera>();
    label->SetActive(true);
    const int frames = toggle->checkAfterFrames;
    ASSERT_GE(frames, 30);
    ASSERT_LE(frames, 119);
    // An alpha of 0.5 is neither shown nor hidden, so any write by the toggle would be seen.
    group->SetAlpha(0.5f);
    h.Step(1);
    EXPECT_EQ(group->alpha(), 0.5f) << "still visible: nothing written";
    label->transform().SetPosition({5000, 0, 0});
    // Together the steps make 1 + (frames - 2) + 1 = frames. With a count of 30 the label stays
    // visible through frame 29 and is hidden on frame 30, when the corners are read again.
    h.Step(frames - 2);
    EXPECT_EQ(group->alpha(), 0.5f) << "the old corners are still in view";
    h.Step(1);
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_GE(toggle->checkAfterFrames, 30);
    EXPECT_LE(toggle->checkAfterFrames, 119);
}

TEST_F(LabelTest, ABillboardTurnsWithTheCameraKeepingItsOwnTilt) {
    auto* label = h.world.CreateGameObject("Label");
    label->transform().SetRotation(Engine::Quaternion::Euler(0, 0, 30));
    label->SetActive(false);
    auto* billboard = label->AddComponent<Billboard>();
    label->SetActive(true);
    camera->transform().SetRotation(Engine::Quaternion::Euler(40, 10, 0));
    h.Step(1);
    // The order matters: the label's own tilt applies first, and the camera's rotation turns the
    // result.
    const Engine::Quaternion expected = Engine::Quaternion::Euler(40, 10, 0) * Engine::Quaternion::Euler(0, 0, 30);
    EXPECT_EQ(label->transform().rotation(), expected);
    // The flag is read again as the label turns, so it works without waking the label anew.
    billboard->ignoreOriginalRotation = true;
    h.Step(1);
    EXPECT_EQ(label->transform().rotation(), Engine::Quaternion::Euler(40, 10, 0));
}

}  // namespace
