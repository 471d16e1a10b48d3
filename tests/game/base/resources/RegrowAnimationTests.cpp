#include "game/presentation/animation/FromToAnimation.h"
#include "tests/support/game/ResourceTestScene.h"

namespace {

using RegrowAnimationTest = ResourceTestScene;

// A tree whose visual scales back up from 0.2 over one second when it regrows.
FromToScale* AddRegrowAnimation(TestSupport::HeadlessWorld& w, ResourceDeposit* tree) {
    Engine::GameObject* visual = w.world.CreateGameObject("Visual", &tree->transform());
    auto* anim = visual->AddComponent<FromToScale>();
    anim->SetEnabled(false);
    anim->ease = EasingKind::Linear;
    anim->from = {0.2f, 0.2f, 0.2f};
    anim->to = {1, 1, 1};
    anim->duration = 1.0f;
    anim->loops = 1;
    anim->loopType = FromToAnimation::LoopType::Restart;
    tree->regrowAnim.Reset(anim);
    return anim;
}

TEST_F(RegrowAnimationTest, ARegrowingTreeRefusesHitsForItsAnimationAndIsWholeAfter) {
    ResourceDeposit* tree = AddDeposit("tree", {0, 0, 2});
    FromToScale* anim = AddRegrowAnimation(w, tree);
    w.Step(1);  // the first swing lands
    ASSERT_EQ(tree->HitCount(), 1);
    tree->RestoreFull();
    EXPECT_TRUE(anim->enabled());
    EXPECT_EQ(anim->transform().localScale(), Engine::Vector3(0.2f, 0.2f, 0.2f));
    int frame = 1;
    int wholeAt = 0;
    while (frame < 80 && !wholeAt) {
        w.Step(1);
        ++frame;
        if (tree->Full()) wholeAt = frame;
    }
    // The swing of frame 27 came during the animation and was refused.
    EXPECT_EQ(wholeAt, 52);
    EXPECT_EQ(anim->transform().localScale(), Engine::Vector3(1, 1, 1));
    w.Step(1);  // frame 53: the next swing counts again
    EXPECT_EQ(tree->HitCount(), 1);
}

TEST_F(RegrowAnimationTest, AStoppedClockHoldsTheRegrowth) {
    ResourceDeposit* tree = AddDeposit("tree", {0, 0, 2});
    AddRegrowAnimation(w, tree);
    w.Step(1);
    tree->RestoreFull();
    Engine::Time::SetTimeScale(0.0f);
    w.Step(200);
    EXPECT_FALSE(tree->Full());
    Engine::Time::SetTimeScale(1.0f);
    // The same 51 frames of 0.02 s as without the pause (fifty float additions stay below 1 s).
    int frames = 0;
    while (frames < 80 && !tree->Full()) {
        w.Step(1);
        ++frames;
    }
    EXPECT_EQ(frames, 51);
}

TEST_F(RegrowAnimationTest, WithoutAnAnimationTheTreeIsWholeAtOnce) {
    ResourceDeposit* tree = AddDeposit("tree", {0, 0, 2});
    w.Step(1);
    tree->RestoreFull();
    EXPECT_TRUE(tree->Full());
}

}  // namespace
