#include "game/base/controls/ConstrainedCameraFollow.h"

#include <string>

#include "engine/core/Mathf.h"

#include "game/base/character/BasePlayer.h"
#include "game/base/controls/Controls.h"
#include "game/base/character/PlayerCharacter.h"
#include "game/base/controls/RegisterBaseControlsComponents.h"
#include "game/foundation/core/The.h"
#include "tests/support/game/PlayerTestScene.h"

#include <gtest/gtest.h>

using Engine::Vector3;

namespace {

// Every value below is a short binary fraction, so the expected positions are exact.
constexpr float FrameDelta = 1.0f / 64.0f;
// With 1/64 s frames this closes a quarter of the gap each frame.
constexpr float QuarterSpeed = 16.0f;
// Far beyond 1 / FrameDelta: each frame lands exactly on the desired point.
constexpr float SnapSpeed = 1000.0f;

const Vector3 RigStart{0.0f, 10.0f, -10.0f};
const Vector3 Offset{1.0f, 8.0f, -6.0f};
// Left and right reach differ so that swapping them is caught; z must be ignored.
const Vector3 Band{3.0f, 5.0f, 100.0f};
const Vector3 CharacterStart{2.0f, 1.0f, 3.0f};
// Where the band sits: the character's x at start plus the offset's.
constexpr float BandCentre = 2.0f + 1.0f;

void ExpectAt(const Vector3& actual, const Vector3& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

// A world of its own with the given frame length: a player whose character stands at `at`, and a rig
// at RigStart with a wide band. Returns the rig, or null when the set-up failed.
ConstrainedCameraFollow* FollowWorld(PlayerTests::PlayerWorld& world, float followSpeed, Vector3 at) {
    RegisterBaseControlsComponents(world.w.registry());
    world.w.Load(
        R"({ "objects": [ { "id": "player", "name": "Player", "components": [ { "type": "BasePlayer" } ] },
        { "id": "rig", "name": "CameraRig", "transform": { "position": [0, 10, -10] },
          "components": [ { "type": "ConstrainedCameraFollow", "fields": { "followSpeed": )" +
        std::to_string(followSpeed) + R"(, "camXPosMinMax": [50, 50, 0] } } ] } ] })");
    auto* p = world.w.world.FindObjectOfType<BasePlayer>();
    if (!p) return nullptr;
    The::Player = p;
    p->SetCharacter(world.w.world.templates().Add("player/test", PlayerTests::CharacterTemplate()));
    if (!p->GetCharacter()) return nullptr;
    p->GetCharacter()->transform().SetPosition(at);
    return world.w.world.FindObjectOfType<ConstrainedCameraFollow>();
}

TEST(ConstrainedCameraFollowTimingTest, ALongerFrameClosesMoreOfTheGap) {
    PlayerTests::PlayerWorld world{1.0f / 32.0f};
    ConstrainedCameraFollow* follow = FollowWorld(world, QuarterSpeed, {8.0f, 14.0f, -2.0f});
    ASSERT_NE(follow, nullptr);
    world.w.Step();
    // 1/32 s x 16 = half the gap from (0, 10, -10) to (8, 14, -2).
    ExpectAt(follow->transform().position(), {4.0f, 12.0f, -6.0f});
}

TEST(ConstrainedCameraFollowTimingTest, AZeroOrNegativeSpeedLeavesTheRigWhereItIs) {
    for (float speed : {0.0f, -16.0f}) {
        SCOPED_TRACE(speed);
        PlayerTests::PlayerWorld world{FrameDelta};
        ConstrainedCameraFollow* follow = FollowWorld(world, speed, CharacterStart);
        ASSERT_NE(follow, nullptr);
        world.w.Step(10);
        ExpectAt(follow->transform().position(), RigStart);
    }
}

class ConstrainedCameraFollowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Controls::ResetForTests();
        RegisterBaseControlsComponents(w().registry());
    }
    void TearDown() override { Controls::ResetForTests(); }

    BasePlayer* LoadPlayer() {
        w().Load(R"({ "objects": [
            { "id": "player", "name": "Player", "components": [ { "type": "BasePlayer" } ] } ] })");
        player = w().world.FindObjectOfType<BasePlayer>();
        The::Player = player;
        return player;
    }
    PlayerCharacter* SpawnCharacter(Vector3 at = CharacterStart) {
        player->SetCharacter(w().world.templates().Add("player/test", PlayerTests::CharacterTemplate()));
        PlayerCharacter* character = player->GetCharacter();
        if (character) character->transform().SetPosition(at);
        return character;
    }
    ConstrainedCameraFollow* LoadRig(float followSpeed, Vector3 at = RigStart) {
        auto v = [](Vector3 p) {
            return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + "]";
        };
        w().Load(R"({ "objects": [ { "id": "rig", "name": "CameraRig", "transform": { "position": )" + v(at) +
                 R"( }, "components": [ { "type": "ConstrainedCameraFollow", "fields": {
                   "followSpeed": )" +
                 std::to_string(followSpeed) + R"(, "offset": )" + v(Offset) + R"(, "camXPosMinMax": )" +
                 v(Band) + R"( } } ] } ] })");
        return w().world.FindObjectOfType<ConstrainedCameraFollow>();
    }
    // A player with its character standing at CharacterStart, and a rig that has started.
    void SetUpFollowing(float followSpeed) {
        ASSERT_NE(LoadPlayer(), nullptr);
        character = SpawnCharacter();
        ASSERT_NE(character, nullptr);
        rig = LoadRig(followSpeed);
        ASSERT_NE(rig, nullptr);
    }
    Vector3 RigPos() const { return rig->transform().position(); }
    TestSupport::HeadlessWorld& w() { return scene.w; }

    PlayerTests::PlayerWorld scene{FrameDelta};
    BasePlayer* player = nullptr;
    PlayerCharacter* character = nullptr;
    ConstrainedCameraFollow* rig = nullptr;
};

TEST_F(ConstrainedCameraFollowTest, ReadsFieldsFromTheScene) {
    SetUpFollowing(QuarterSpeed);
    EXPECT_FLOAT_EQ(rig->followSpeed, QuarterSpeed);
    ExpectAt(rig->offset, Offset);
    ExpectAt(rig->camXPosMinMax, Band);
}

TEST_F(ConstrainedCameraFollowTest, ClosesTheFrameTimeTimesSpeedShareOfTheGapEachFrame) {
    SetUpFollowing(QuarterSpeed);
    const Vector3 desired = CharacterStart + Offset; // (3, 9, -3): inside the band
    w().Step();
    // A quarter of the way from (0, 10, -10).
    ExpectAt(RigPos(), {0.75f, 9.75f, -8.25f});
    w().Step();
    ExpectAt(RigPos(), {1.3125f, 9.5625f, -6.9375f});
    Vector3 expected = RigPos();
    for (int i = 0; i < 40; ++i) {
        w().Step();
        expected = expected + (desired - expected) * 0.25f;
        ExpectAt(RigPos(), expected);
    }
    EXPECT_NEAR((RigPos() - desired).magnitude(), 0.0f, 1e-3f);
}

TEST_F(ConstrainedCameraFollowTest, AShareAboveOneLandsOnTheDesiredPointWithoutOvershoot) {
    SetUpFollowing(SnapSpeed);
    w().Step();
    ExpectAt(RigPos(), CharacterStart + Offset);
    w().Step(5);
    ExpectAt(RigPos(), CharacterStart + Offset);
}

TEST_F(ConstrainedCameraFollowTest, StopsAtTheRightReachOfTheBand) {
    SetUpFollowing(SnapSpeed);
    w().Step(); // starts: the band is centred on x = 3
    character->transform().SetPosition({20.0f, 2.0f, 4.0f});
    w().Step();
    // Sideways held at centre + right reach; height and depth still follow.
    ExpectAt(RigPos(), {BandCentre + Band.y, 10.0f, -2.0f});
}

TEST_F(ConstrainedCameraFollowTest, StopsAtTheLeftReachOfTheBand) {
    SetUpFollowing(SnapSpeed);
    w().Step();
    character->transform().SetPosition({-20.0f, -1.0f, 0.0f});
    w().Step();
    ExpectAt(RigPos(), {BandCentre - Band.x, 7.0f, -6.0f});
}

TEST_F(ConstrainedCameraFollowTest, FollowsFreelyRightUpToEitherEdge) {
    SetUpFollowing(SnapSpeed);
    w().Step();
    struct Case {
        const char* name;
        float characterX;
        float rigX;
    };
    const Case cases[] = {
        {"just inside the right edge", 6.5f, 7.5f}, {"on the right edge", 7.0f, 8.0f},
        {"just past the right edge", 7.5f, 8.0f},   {"just inside the left edge", -0.5f, 0.5f},
        {"on the left edge", -1.0f, 0.0f},          {"just past the left edge", -1.5f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        character->transform().SetPosition({c.characterX, 1.0f, 3.0f});
        w().Step();
        EXPECT_FLOAT_EQ(RigPos().x, c.rigX);
    }
}

TEST_F(ConstrainedCameraFollowTest, TheBandStaysWhereTheCharacterStartedNotWhereItIsNow) {
    SetUpFollowing(SnapSpeed);
    w().Step();
    // Linger far to the right: if the band followed, the left limit would move with it.
    character->transform().SetPosition({30.0f, 1.0f, 3.0f});
    w().Step(20);
    EXPECT_FLOAT_EQ(RigPos().x, BandCentre + Band.y);
    character->transform().SetPosition({-30.0f, 1.0f, 3.0f});
    w().Step();
    EXPECT_FLOAT_EQ(RigPos().x, BandCentre - Band.x);
}

TEST_F(ConstrainedCameraFollowTest, TheBandIsCentredWhereTheCharacterStoodWhenTheRigStarted) {
    ASSERT_NE(LoadPlayer(), nullptr);
    character = SpawnCharacter();
    ASSERT_NE(character, nullptr);
    rig = LoadRig(SnapSpeed);
    ASSERT_NE(rig, nullptr);
    // Moved after the rig was made but before its first frame: the band centres here.
    character->transform().SetPosition({-10.0f, 1.0f, 3.0f});
    w().Step();
    ExpectAt(RigPos(), {-9.0f, 9.0f, -3.0f});
    character->transform().SetPosition({20.0f, 1.0f, 3.0f});
    w().Step();
    EXPECT_FLOAT_EQ(RigPos().x, -9.0f + Band.y);
}

TEST_F(ConstrainedCameraFollowTest, TracksMovementMadeByTheCharacterInTheSameFrame) {
    SetUpFollowing(SnapSpeed);
    w().Step();
    const Vector3 before = character->transform().position();
    for (int i = 0; i < 12; ++i) {
        Controls::OnInputChanged.Invoke({0.0f, 1.0f});
        w().Step();
        // Runs after the character moved this frame, so there is no one-frame lag.
        const Vector3 target = character->transform().position();
        ExpectAt(RigPos(),
                 {Engine::Mathf::Clamp(target.x + Offset.x, BandCentre - Band.x, BandCentre + Band.y),
                  target.y + Offset.y, target.z + Offset.z});
    }
    ASSERT_GT((character->transform().position() - before).magnitude(), 0.25f);
}

TEST_F(ConstrainedCameraFollowTest, WithoutAPlayerTheRigStaysPut) {
    rig = LoadRig(SnapSpeed);
    ASSERT_NE(rig, nullptr);
    w().Step(10);
    ExpectAt(RigPos(), RigStart);
}

TEST_F(ConstrainedCameraFollowTest, WithoutACharacterTheRigStaysPut) {
    ASSERT_NE(LoadPlayer(), nullptr);
    rig = LoadRig(SnapSpeed);
    ASSERT_NE(rig, nullptr);
    w().Step(5);
    ExpectAt(RigPos(), RigStart);
    // The target is taken once, when the rig starts: a character arriving later is not followed.
    ASSERT_NE(SpawnCharacter(), nullptr);
    w().Step(5);
    ExpectAt(RigPos(), RigStart);
}

TEST_F(ConstrainedCameraFollowTest, StopsWhenTheCharacterIsDestroyed) {
    SetUpFollowing(SnapSpeed);
    w().Step();
    ExpectAt(RigPos(), CharacterStart + Offset);
    w().world.Destroy(&character->gameObject());
    w().Step(5);
    ExpectAt(RigPos(), CharacterStart + Offset);
}

TEST_F(ConstrainedCameraFollowTest, StopsWhenTheCharacterIsReplaced) {
    SetUpFollowing(SnapSpeed);
    w().Step();
    // The old character goes and a new one stands elsewhere: the rig keeps no stale target.
    ASSERT_NE(SpawnCharacter({-20.0f, 0.0f, 0.0f}), nullptr);
    w().Step(5);
    ExpectAt(RigPos(), CharacterStart + Offset);
}

} // namespace
