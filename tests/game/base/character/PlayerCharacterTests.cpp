/*
 * Drives a player and its character in a headless world and checks camera-relative movement, the
 * eased stop, replacing a character, respawning and perks. Scenes are loaded from JSON, a
 * character is made from a template through BasePlayer, and stick input arrives through the shared
 * Controls::OnInputChanged event. Time advances only when a test steps the world, so values can be
 * compared at known frames. In the fixture LoadScene has to run before Spawn, because Spawn works
 * on the player that LoadScene found.
 */
#include "game/base/character/PlayerCharacter.h"

#include <cmath>
#include <string>

#include "engine/camera/Camera.h"
#include "game/base/character/BasePlayer.h"
#include "game/base/controls/Controls.h"
#include "game/foundation/core/The.h"
#include "tests/support/game/PlayerTestScene.h"

#include <gtest/gtest.h>

namespace {

using PlayerTests::CharacterTemplate;

class PlayerCharacterTest : public ::testing::Test {
protected:
    // A power of two, so the eased stop's steps add up exactly.
    static constexpr float FrameDelta = 1.0f / 64.0f;

    // The level text ends in a comma, so it can stand in front of the camera object or be left out
    // and the array stays valid JSON. A failing ASSERT in here ends only this method, not the test
    // that called it.
    void LoadScene(float cameraYaw, bool withSpawnPoint = true) {
        std::string level = withSpawnPoint ? R"({ "id": "level", "name": "Level",
              "components": [ { "type": "Level", "fields": { "playerSpawnPoint": { "ref": "level/spawn" } } } ],
              "children": [ { "id": "spawn", "name": "Spawn", "transform": { "position": [4, 0, -6] } } ] },)"
                                           : "";
        w().Load(R"({ "objects": [ )" + level + R"(
            { "id": "camera", "name": "Camera", "transform": { "rotation": [30, )" +
                 std::to_string(cameraYaw) + R"(, 0] },
              "components": [ { "type": "Camera", "fields": { "isMain": true } } ] },
            { "id": "player", "name": "Player", "components": [ { "type": "BasePlayer" } ] } ] })");
        player = w().world.FindObjectOfType<BasePlayer>();
        ASSERT_NE(player, nullptr);
    }
    // Each call registers a template under the same key again, so a second call with another speed
    // swaps the current character for one built with that speed.
    PlayerCharacter* Spawn(float moveSpeed = 5.0f) {
        player->SetCharacter(w().world.templates().Add("player/test", CharacterTemplate(moveSpeed)));
        return player->GetCharacter();
    }
    Engine::Animator& AnimatorOf(PlayerCharacter* character) { return *character->Body()->GetAnimator(); }
    TestSupport::HeadlessWorld& w() { return scene.w; }

    PlayerTests::PlayerWorld scene{FrameDelta};
    BasePlayer* player = nullptr;
};

TEST(PlayerCharacterMovementTest, JoystickUpMovesAwayFromTheCameraWhateverItsYaw) {
    struct Case {
        const char* name;
        float yaw;
        Engine::Vector2 input;
        Engine::Vector3 direction;
    };
    // The expected directions turn with the camera: at yaw 90 forward is +x, which makes stick
    // right -z.
    const Case cases[] = {
        {"camera looking north, stick up", 0.0f, {0, 1}, {0, 0, 1}},
        {"camera looking east, stick up", 90.0f, {0, 1}, {1, 0, 0}},
        {"camera looking south, stick up", 180.0f, {0, 1}, {0, 0, -1}},
        {"camera looking east, stick right", 90.0f, {1, 0}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerTests::PlayerWorld fresh{1.0f / 64.0f};
        TestSupport::HeadlessWorld& hw = fresh.w;
        hw.Load(R"({ "objects": [
            { "id": "camera", "name": "Camera", "transform": { "rotation": [30, )" +
                std::to_string(c.yaw) + R"(, 0] },
              "components": [ { "type": "Camera", "fields": { "isMain": true } } ] },
            { "id": "player", "name": "Player", "components": [ { "type": "BasePlayer" } ] } ] })");
        auto* p = hw.world.FindObjectOfType<BasePlayer>();
        p->SetCharacter(hw.world.templates().Add("player/test", CharacterTemplate()));
        PlayerCharacter* character = p->GetCharacter();
        ASSERT_NE(character, nullptr);
        // One frame runs before the start is read, so anything that settles on the first frame is
        // not counted as movement.
        hw.Step();
        const Engine::Vector3 start = character->transform().position();
        for (int i = 0; i < 16; ++i) {
            // Input is sent again before each frame, because a frame without it begins the eased
            // stop.
            Controls::OnInputChanged.Invoke(c.input);
            hw.Step();
        }
        const Engine::Vector3 moved = character->transform().position() - start;
        // Stops the test before the division below when the character hardly moved, since a
        // direction taken from a tiny or zero length means nothing.
        ASSERT_GT(moved.magnitude(), 0.5f);
        const Engine::Vector3 dir = moved * (1.0f / moved.magnitude());
        // The camera is pitched by 30 degrees. If that pitch leaked into the movement, the forward
        // share would be cos 30 = 0.87 and miss the 0.05 tolerance.
        EXPECT_NEAR(dir.x, c.direction.x, 0.05f);
        EXPECT_NEAR(dir.z, c.direction.z, 0.05f);
    }
}

TEST_F(PlayerCharacterTest, ReleasingTheStickEasesToAStopWithinAnEighthOfASecond) {
    LoadScene(0.0f);
    PlayerCharacter* character = Spawn();
    w().Step();
    const Engine::Vector2 input{0.6f, 0.0f};
    // Sent once only: letting go of the stick is simply the absence of further input.
    Controls::OnInputChanged.Invoke(input);
    Engine::Animator& animator = AnimatorOf(character);
    // The animator is written during Invoke itself, before any frame has run.
    EXPECT_FLOAT_EQ(animator.GetFloat("Walk_Run"), 0.6f);
    // The character is ticked by the update set and by the player: the easing runs twice a frame.
    for (int frame = 1; frame <= 10; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        w().Step();
        const float t = frame * FrameDelta;
        // Each frame takes off 8/64, an eighth of the starting value: 0.525 after frame 1, 0.3
        // after frame 4 and 0 at frame 8. Frames 9 and 10 check that it stays at zero and does not
        // go negative.
        EXPECT_FLOAT_EQ(animator.GetFloat("Walk_Run"), 0.6f * std::max(0.0f, 1.0f - 8.0f * t));
        // The comparison is strict: frame 8 is exactly 0.125 s, so Move is already false there.
        EXPECT_EQ(animator.GetBool("Move"), t < 0.125f);
    }
}

TEST_F(PlayerCharacterTest, InputThatCannotMoveIsDroppedButARunningEaseCompletes) {
    LoadScene(0.0f);
    PlayerCharacter* character = Spawn();
    Engine::Animator& animator = AnimatorOf(character);
    w().Step();
    // Before any input the easing does not run: nothing is written to the animator.
    EXPECT_FALSE(animator.HasParameter("Walk_Run"));
    const Engine::Vector3 start = character->transform().position();

    // A zero vector must not count as input. If it did, the easing would start and create the
    // parameter.
    Controls::OnInputChanged.Invoke({0.0f, 0.0f});
    w().Step(4);
    EXPECT_FALSE(animator.HasParameter("Walk_Run"));
    EXPECT_EQ(character->transform().position(), start);

    Controls::OnInputChanged.Invoke({0.0f, 1.0f});
    w().Step(2);
    Controls::Enabled = false;
    Controls::OnInputChanged.Invoke({0.0f, 1.0f}); // dropped: the ease goes on
    // Two frames before the dropped input and six after it make the eight that a full ease takes.
    // Had the input been accepted, the ease would have restarted and Move would still be true
    // here.
    w().Step(6);
    EXPECT_FALSE(animator.GetBool("Move"));
    EXPECT_FLOAT_EQ(animator.GetFloat("Walk_Run"), 0.0f);
    const Engine::Vector3 stopped = character->transform().position();
    EXPECT_GT((stopped - start).magnitude(), 0.0f);
    // The position is compared exactly, so even a small drift after the stop would fail.
    w().Step(8);
    EXPECT_EQ(character->transform().position(), stopped);
}

TEST_F(PlayerCharacterTest, SetCharacterTwiceLeavesOneCharacterAtTheSpawnPointTurnedAround) {
    LoadScene(0.0f);
    PlayerCharacter* first = Spawn();
    ASSERT_NE(first, nullptr);
    PlayerCharacter* second = Spawn(3.0f);
    ASSERT_NE(second, nullptr);
    // The children are counted only after a frame has run, once the replacement has had time to
    // settle.
    w().Step();
    auto characters = player->GetComponentsInChildren<PlayerCharacter>(true);
    ASSERT_EQ(characters.size(), 1u);
    EXPECT_EQ(characters[0], second);
    EXPECT_EQ(player->GetCharacter(), second);
    // This is the spawn point's position from LoadScene, still exact after a frame.
    EXPECT_EQ(second->transform().position(), (Engine::Vector3{4, 0, -6}));
    EXPECT_NEAR(second->transform().eulerAngles().y, 180.0f, 0.01f);
    EXPECT_EQ(&second->transform().parent()->gameObject(), &player->gameObject());
    // Outside the base scene the template's speed stays.
    EXPECT_FLOAT_EQ(second->Movement()->maxStableMoveSpeed, 3.0f);
    // No tool was chosen by the test, so this is what a new character holds from the start.
    EXPECT_EQ(second->Tools()->EquippedTool(), ToolType::Staff);
}

TEST_F(PlayerCharacterTest, WithoutASpawnPointTheCharacterStartsAheadOfTheOrigin) {
    LoadScene(0.0f, false);
    // With no level object there is no spawn point to read, and the fallback position is used.
    EXPECT_EQ(Spawn()->transform().position(), (Engine::Vector3{0, 0, 15}));
}

TEST_F(PlayerCharacterTest, RespawnShowsTheHiddenBodyAndPlaysRevive) {
    LoadScene(0.0f);
    PlayerCharacter* character = Spawn();
    // Hiding switches off the body's object, while the character itself stays reachable through
    // the player.
    character->ToggleVisual(false);
    EXPECT_FALSE(character->Body()->gameObject().activeSelf());
    player->Respawn();
    EXPECT_TRUE(character->Body()->gameObject().activeSelf());
    const auto& history = AnimatorOf(character).history();
    ASSERT_FALSE(history.empty());
    // Only the newest animator call is examined, so Revive has to be the last thing Respawn sends
    // to the animator.
    EXPECT_EQ(history.back().kind, Engine::AnimatorCall::Kind::SetTrigger);
    EXPECT_EQ(history.back().id, Engine::Animator::StringToHash("Revive"));
}

TEST_F(PlayerCharacterTest, PerksAreListedInOrderWithDuplicates) {
    LoadScene(0.0f);
    EXPECT_FALSE(player->HasPerk("speed"));
    player->AddPerk("speed");
    player->AddPerk("gold");
    player->AddPerk("speed");
    EXPECT_TRUE(player->HasPerk("speed"));
    EXPECT_FALSE(player->HasPerk("wood"));
    // A perk added twice is stored twice, in the order of the calls, so the list must not be
    // turned into a set.
    EXPECT_EQ(player->Perks(), (std::vector<std::string>{"speed", "gold", "speed"}));
}

TEST_F(PlayerCharacterTest, ADisabledPlayerStopsListeningToTheJoystick) {
    LoadScene(0.0f);
    PlayerCharacter* character = Spawn();
    w().Step();
    player->SetEnabled(false);
    Controls::OnInputChanged.Invoke({0.0f, 1.0f});
    // No frame is needed before this check: accepted input would have written Walk_Run during
    // Invoke.
    EXPECT_FALSE(AnimatorOf(character).HasParameter("Walk_Run"));
}

} // namespace
