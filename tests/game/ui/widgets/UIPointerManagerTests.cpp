/*
 * Drives the pointer manager through a headless world and checks which pooled UIPointer serves a
 * target, where it stands, how it turns and how opaque it is. The fixture builds two cameras and a
 * manager whose reference point a test can set, then steps once so the pool exists before the test
 * body runs. Tests switch targets with TogglePointer, step the world for the per-frame work, and
 * read results back through GetPointer. A target's position passes through the main camera's
 * viewport to a matching spot in the interface camera's view. The angle and viewport rules are
 * static, so they are tested without a world.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/RegisterCameraComponents.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RegisterUIComponents.h"
#include "game/ui/PointableObject.h"
#include "game/ui/RegisterUIGameComponents.h"
#include "game/ui/UIPointerManager.h"
#include "tests/support/HeadlessWorld.h"

namespace {

// The refs tie canvasGroup and icon to components inside this same template, the icon by a path
// through its parent's id. The tests read both fields of each copy directly, so the ids and the
// refs have to change together.
constexpr const char* kPointer = R"({ "id": "pointer", "name": "UIPointer",
    "components": [ { "type": "RectTransform" },
                    { "type": "CanvasGroup", "fields": { "blocksRaycasts": false } },
                    { "type": "UIPointer", "fields": {
                        "canvasGroup": { "ref": "pointer", "component": "CanvasGroup" },
                        "icon": { "ref": "pointer/icon", "component": "Image" } } } ],
    "children": [
      { "id": "icon", "name": "Icon", "components": [ { "type": "RectTransform" },
                                                      { "type": "Image", "fields": { "raycastTarget": false } } ] } ] })";

// Measures from a place the test sets, so distances and directions are the test's own.
class FixedReferencePointers : public UIPointerManagerBase {
public:
    // Left unset, this is the origin. The fade test counts on that for its distances of 2 and 3
    // units.
    Engine::Vector3 reference;
    Engine::Vector3 GetReferencePosition() const override { return reference; }
};

// A scene object to point at, with the icon it asks for.
class Marker : public Engine::Component, public IPointable {
public:
    // Set before the target is switched on: the icon test expects the sprite straight after
    // TogglePointer, with no frame in between.
    std::string iconName;
    Engine::Vector3 GetPointerTarget() const override { return transform().position(); }
    std::string GetPointerIcon() const override { return iconName; }
};

// A manager with the pointer template and both cameras: the world camera above the ground looking
// down at it, the interface camera orthographic in front of the canvas at z = 0.
class UIPointerManagerTest : public ::testing::Test {
protected:
    // Component types are registered before the template is added, because the template names them
    // by string. The manager gets its template and cameras before the first step, and after that
    // step the pool already holds five pointers.
    void SetUp() override {
        Engine::Log::SetLevel(Engine::LogLevel::Debug);
        Engine::RegisterUIComponents(w.registry());
        Engine::RegisterCameraComponents(w.registry());
        RegisterUIGameComponents(w.registry());
        Engine::GameObject* worldCam = w.world.CreateGameObject("Main Camera");
        worldCam->transform().SetPosition({0.0f, 14.0f, -10.0f});
        worldCam->transform().SetEulerAngles({50.0f, 0.0f, 0.0f});
        mainCam = worldCam->AddComponent<Engine::Camera>();
        Engine::GameObject* interfaceCam = w.world.CreateGameObject("UICamera");
        interfaceCam->transform().SetPosition({0.0f, 0.0f, -100.0f});
        uiCam = interfaceCam->AddComponent<Engine::Camera>();
        // In an orthographic view a point keeps its viewport x and y whatever its distance, so the
        // canvas depth cannot shift the place OnScreen() measures.
        uiCam->orthographic = true;
        manager = w.world.CreateGameObject("Pointers")->AddComponent<FixedReferencePointers>();
        manager->pointerPrefab = w.world.templates().Add("ui/pointer", nlohmann::json::parse(kPointer));
        manager->mainCam = mainCam;
        manager->uiCam = uiCam;
        w.Step();
    }
    Marker* AddMarker(const std::string& name, Engine::Vector3 at, const std::string& icon = "") {
        Engine::GameObject* object = w.world.CreateGameObject(name);
        object->transform().SetPosition(at);
        auto* marker = object->AddComponent<Marker>();
        marker->iconName = icon;
        return marker;
    }
    // Pointers are children of the manager, and a freed one is switched off rather than destroyed.
    // Counting active children therefore gives the pointers in use, while PoolCount() also
    // includes the idle ones.
    int ActivePointers() const {
        int active = 0;
        for (Engine::Transform* child : manager->transform().children())
            if (child->gameObject().activeSelf()) ++active;
        return active;
    }
    // The target must have a pointer at this moment. GetPointer returns null for one that is
    // switched off, and neither this helper nor Icon() checks for it.
    float Alpha(const IPointable* target) const { return manager->GetPointer(target)->canvasGroup->alpha(); }
    Engine::Image& Icon(const IPointable* target) const { return *manager->GetPointer(target)->icon; }
    // Where a target's pointer stands in the interface camera's view.
    Engine::Vector3 OnScreen(const IPointable* target) const {
        // Turns the pointer's world position back into viewport fractions, the same units the main
        // camera gives for a target, so the two can be compared directly.
        return uiCam->WorldToViewportPoint(manager->GetPointer(target)->transform().position());
    }
    // Keeps the order of logging and drops other channels, so a test can compare the complete list
    // and catch an extra message as well as a missing one.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const auto& entry : w.log->entries)
            if (entry.channel == "Pointers") lines.push_back(entry.message);
        return lines;
    }

    TestSupport::HeadlessWorld w;
    Engine::Camera* mainCam = nullptr;
    Engine::Camera* uiCam = nullptr;
    FixedReferencePointers* manager = nullptr;
};

TEST_F(UIPointerManagerTest, FivePointersAreMadeAheadAndTheSixthTargetMakesANewOne) {
    EXPECT_EQ(manager->PoolCount(), 5u);
    EXPECT_EQ(ActivePointers(), 0);
    std::vector<Marker*> targets;
    // Six targets against five ready pointers: the first five use up the pool and the sixth makes
    // it grow from 5 to 6.
    for (int i = 0; i < 6; ++i) targets.push_back(AddMarker("Target" + std::to_string(i), {i * 1.0f, 0.0f, 5.0f}));
    for (Marker* target : targets) manager->TogglePointer(target, true);
    EXPECT_EQ(manager->PoolCount(), 6u);
    EXPECT_EQ(ActivePointers(), 6);
    // The pre-made ones went first, in order.
    const std::vector<Engine::Transform*>& made = manager->transform().children();
    // Child order is creation order, so target i must hold child i. The pointer made for the sixth
    // target comes last, at index 5.
    for (size_t i = 0; i < targets.size(); ++i) EXPECT_EQ(&manager->GetPointer(targets[i])->transform(), made[i]);

    // Fetched before switching off, because afterwards the target no longer leads to its pointer.
    UIPointer* freed = manager->GetPointer(targets[2]);
    manager->TogglePointer(targets[2], false);
    EXPECT_EQ(manager->GetPointer(targets[2]), nullptr);
    EXPECT_FALSE(freed->gameObject().activeSelf());
    Marker* next = AddMarker("Next", {0.0f, 0.0f, 8.0f});
    manager->TogglePointer(next, true);
    // The other five are still in use, so the freed pointer is the one idle choice. Taking it
    // keeps the pool at 6.
    EXPECT_EQ(manager->GetPointer(next), freed);
    EXPECT_EQ(manager->PoolCount(), 6u);
}

TEST_F(UIPointerManagerTest, SwitchingOnTwiceKeepsOnePointerAndOffWithoutOneChangesNothing) {
    Marker* target = AddMarker("Tree", {0.0f, 0.0f, 5.0f});
    Marker* other = AddMarker("Rock", {2.0f, 0.0f, 5.0f});
    manager->TogglePointer(target, true);
    UIPointer* first = manager->GetPointer(target);
    manager->TogglePointer(target, true);
    EXPECT_EQ(manager->GetPointer(target), first);
    EXPECT_EQ(ActivePointers(), 1);

    // This target was never switched on. Neither call may take a pointer from the pool, and
    // neither may log.
    manager->TogglePointer(other, false);
    manager->OverridePointerIcon(other, "Icon_Stone");
    EXPECT_EQ(ActivePointers(), 1);
    EXPECT_EQ(manager->GetPointer(other), nullptr);
    // Looks through idle pointers too, so a sprite written to one waiting in the pool would also
    // be noticed.
    for (Engine::Transform* child : manager->transform().children())
        EXPECT_NE(child->gameObject().GetComponent<UIPointer>()->icon->sprite, "Icon_Stone");
    // One line for two switch-on calls: the repeated one leaves no message.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"on Tree"}));
}

TEST_F(UIPointerManagerTest, TheIconShowsExactlyWhenThereIsASprite) {
    Marker* withIcon = AddMarker("Barracks", {0.0f, 0.0f, 5.0f}, "Icon_Barracks");
    Marker* without = AddMarker("Field", {2.0f, 0.0f, 5.0f});
    manager->TogglePointer(withIcon, true);
    manager->TogglePointer(without, true);
    EXPECT_TRUE(Icon(withIcon).enabled());
    EXPECT_EQ(Icon(withIcon).sprite, "Icon_Barracks");
    EXPECT_FALSE(Icon(without).enabled());

    manager->OverridePointerIcon(without, "Icon_Wood");
    EXPECT_TRUE(Icon(without).enabled());
    EXPECT_EQ(Icon(without).sprite, "Icon_Wood");
    manager->OverridePointerIcon(withIcon, "");
    EXPECT_FALSE(Icon(withIcon).enabled());

    // A reused pointer takes its new target's icon, not the last one's.
    manager->TogglePointer(without, false);
    // The pointer just freed last showed Icon_Wood. If that sprite or its enabled state carried
    // over, a target without an icon would show wood.
    Marker* plain = AddMarker("Plain", {4.0f, 0.0f, 5.0f});
    manager->TogglePointer(plain, true);
    EXPECT_FALSE(Icon(plain).enabled());
}

// Each frame covers a tenth of the way that is left. Near, 2 units from the origin, goes 1, 0.9,
// 0.81 toward 0. Edge, at exactly 3 units, goes 0, 0.1, 0.19 toward 1, so the limit itself belongs
// to the visible side.
TEST_F(UIPointerManagerTest, APointerFadesOutNearItsTargetAndBackInFromThreeUnits) {
    Marker* near = AddMarker("Near", {0.0f, 0.0f, 2.0f});
    Marker* edge = AddMarker("Edge", {3.0f, 0.0f, 0.0f});
    manager->TogglePointer(near, true);
    manager->TogglePointer(edge, true);
    // Starts from fully transparent, since a pointer already at full alpha would have no fade-in
    // to measure.
    manager->GetPointer(edge)->canvasGroup->SetAlpha(0.0f);
    w.Step();
    EXPECT_FLOAT_EQ(Alpha(near), 0.9f);
    EXPECT_FLOAT_EQ(Alpha(edge), 0.1f) << "exactly three units is not closer";
    w.Step();
    EXPECT_FLOAT_EQ(Alpha(near), 0.81f);
    EXPECT_FLOAT_EQ(Alpha(edge), 0.19f);
}

TEST_F(UIPointerManagerTest, PointersStayInsideTheRectangleAndOnScreenTargetsKeepTheirSpot) {
    Marker* left = AddMarker("Left", {-200.0f, 0.0f, 10.0f});
    Marker* above = AddMarker("Above", {0.0f, 0.0f, 400.0f});
    Marker* shown = AddMarker("Shown", {1.0f, 0.0f, 4.0f});
    for (Marker* target : {left, above, shown}) manager->TogglePointer(target, true);
    w.Step();
    EXPECT_NEAR(OnScreen(left).x, 0.15f, 1e-5f);
    EXPECT_NEAR(OnScreen(above).y, 0.8f, 1e-5f);
    const Engine::Vector3 seen = mainCam->WorldToViewportPoint(shown->GetPointerTarget());
    // Guards the comparison below: if a camera change moved this marker out of view, the test
    // stops here instead of comparing against a clamped place.
    ASSERT_TRUE(UIPointerManagerBase::IsInViewport(seen));
    EXPECT_NEAR(OnScreen(shown).x, seen.x, 1e-5f);
    EXPECT_NEAR(OnScreen(shown).y, seen.y, 1e-5f);
    // Pointers must lie exactly in the canvas plane, whatever depth the main camera reports for
    // the target.
    for (Marker* target : {left, above, shown})
        EXPECT_EQ(manager->GetPointer(target)->transform().position().z, 0.0f);
}

TEST_F(UIPointerManagerTest, APointerTurnsTowardThePlayerEachFrame) {
    manager->reference = {5.0f, 0.0f, 0.0f};
    Marker* target = AddMarker("Target", {0.0f, 0.0f, 0.0f});
    manager->TogglePointer(target, true);
    w.Step();
    const Engine::Transform& pointer = manager->GetPointer(target)->transform();
    // The player stands at +x from the target, which gives an angle of -90. Turning up, (0, 1, 0),
    // by -90 degrees about z gives (1, 0, 0), so world right becomes right on the canvas.
    EXPECT_EQ(pointer.rotation() * Engine::Vector3::up(), Engine::Vector3(1.0f, 0.0f, 0.0f)) << "-90 about z";
}

// One row of the angle table. The target stays at the origin, so the reference is also the
// direction to the player. The angle is in degrees.
struct AngleCase {
    const char* name;
    Engine::Vector3 reference;
    float angle;
};
// World x and z decide the angle: forward is 0, right is negative and left positive. Directly
// behind could be either sign of 180, and the table fixes it at -180. The last row puts the two
// points almost together, where the result must still be a plain 0.
const AngleCase kAngles[] = {
    {"Forward", {0.0f, 0.0f, 1.0f}, 0.0f},
    {"Right", {1.0f, 0.0f, 0.0f}, -90.0f},
    {"Left", {-1.0f, 0.0f, 0.0f}, 90.0f},
    {"BehindCountsAsPositive", {0.0f, 0.0f, -1.0f}, -180.0f},
    {"FarRightStillUnit", {40.0f, 0.0f, 0.0f}, -90.0f},
    {"OnTheTarget", {0.0f, 0.0f, 0.000009f}, 0.0f},
};
class UIPointerManagerAngle : public ::testing::TestWithParam<AngleCase> {};
TEST_P(UIPointerManagerAngle, IsTheNegatedSignedAngleFromForwardToThePlayer) {
    EXPECT_FLOAT_EQ(UIPointerManagerBase::PointerAngle({0.0f, 0.0f, 0.0f}, GetParam().reference), GetParam().angle);
}
// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Table, UIPointerManagerAngle, ::testing::ValuesIn(kAngles),
                         [](const auto& info) { return std::string(info.param.name); });

// The borders themselves count as outside: x = 0, y = 1 and depth 0 each fail while the other two
// values are good.
TEST(UIPointerManagerViewport, OnlyStrictlyInsideAndInFront) {
    EXPECT_TRUE(UIPointerManagerBase::IsInViewport({0.5f, 0.5f, 1.0f}));
    EXPECT_FALSE(UIPointerManagerBase::IsInViewport({0.0f, 0.5f, 1.0f}));
    EXPECT_FALSE(UIPointerManagerBase::IsInViewport({0.5f, 1.0f, 1.0f}));
    EXPECT_FALSE(UIPointerManagerBase::IsInViewport({0.5f, 0.5f, 0.0f}));
}

// Covers two ways a target can go. Doomed is a component and dies with its object, while the
// PointableObject outlives the transform it was built on, because the test still holds it.
TEST_F(UIPointerManagerTest, ATargetDestroyedWhileOnLosesItsPointerOnTheNextFrameAndOthersKeepTheirs) {
    Marker* doomed = AddMarker("Doomed", {0.0f, 0.0f, 5.0f});
    Marker* kept = AddMarker("Kept", {3.0f, 0.0f, 5.0f});
    Engine::GameObject* spot = w.world.CreateGameObject("Spot");
    spot->transform().SetPosition({-3.0f, 0.0f, 5.0f});
    auto plain = std::make_shared<PointableObject>(&spot->transform());
    for (IPointable* target : std::vector<IPointable*>{doomed, kept, plain.get()}) manager->TogglePointer(target, true);
    // Both pointers are fetched while their targets exist, so they can be checked later without
    // looking up a destroyed target.
    UIPointer* doomedPointer = manager->GetPointer(doomed);
    UIPointer* spotPointer = manager->GetPointer(plain.get());
    w.world.Destroy(&doomed->gameObject());
    w.world.Destroy(spot);
    w.Step();
    // The second step gives the manager a full frame in which the objects are already gone.
    w.Step();
    EXPECT_FALSE(doomedPointer->gameObject().activeSelf());
    EXPECT_FALSE(spotPointer->gameObject().activeSelf());
    EXPECT_EQ(ActivePointers(), 1);
    ASSERT_NE(manager->GetPointer(kept), nullptr);
    EXPECT_TRUE(manager->GetPointer(kept)->gameObject().activeSelf());
    // The closing messages still carry the objects' names although the objects no longer exist,
    // and they come in the order the targets were switched on.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"on Doomed", "on Kept", "on Spot", "off Doomed (gone)",
                                                 "off Spot (gone)"}));
    // Both freed pointers go back to the pool.
    Marker* next = AddMarker("Next", {0.0f, 0.0f, 9.0f});
    manager->TogglePointer(next, true);
    EXPECT_EQ(manager->PoolCount(), 5u);
}

} // namespace
