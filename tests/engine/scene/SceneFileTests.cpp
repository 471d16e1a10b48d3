/*
 * Loads scene JSON into a headless world and checks the objects that come out, the text of load
 * errors, template copies, query order and scene switching. The base fixture registers two
 * component types, so that the "type" strings in the JSON can be matched. JSON passed straight to
 * w.Load fails by throwing LoadError, while scenes read from disk through the scene manager report
 * failure in a returned result. Both routes are expected to leave the world as it was when a load
 * fails.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "tests/support/HeadlessWorld.h"

using Engine::Component;
using Engine::GameObject;
using Engine::Ref;

namespace {

// RegisterFields ties a JSON key to a member. A key with no binding is a load error, which the
// misspelt "radus" case below relies on.
class Area : public Component {
public:
    float radius = 1.0f;
    static void RegisterFields(Engine::TypeBinding<Area>& b) { b.Field("radius", &Area::radius); }
};

// Covers the different kinds of field a scene can set: a number, a component reference, an object
// reference, a template reference and a list.
class Holder : public Component {
public:
    int count = 0;
    Ref<Area> area;
    Ref<GameObject> target;
    Engine::TemplateRef spawn;
    std::vector<int> levels;
    static void RegisterFields(Engine::TypeBinding<Holder>& b) {
        b.Field("count", &Holder::count)
            .Field("area", &Holder::area)
            .Field("target", &Holder::target)
            .Field("spawn", &Holder::spawn)
            .Field("levels", &Holder::levels);
    }
};

class SceneFileTest : public ::testing::Test {
protected:
    // Registration has to come before the first load, since an unregistered type name makes the
    // load fail. A derived fixture that overrides SetUp must call this one.
    void SetUp() override {
        w.registry().Register<Area>("Area");
        w.registry().Register<Holder>("Holder");
    }
    TestSupport::HeadlessWorld w;
};

TEST_F(SceneFileTest, ResolvesReferencesToObjectsAndComponentsInASecondPass) {
    // The Holder is read before "farm/zone" and "tree" exist, so its references can only be filled
    // once the objects have been created. A "ref" is a path of ids, not names: the second root is
    // found as "tree" although its name is "Tree".
    w.Load(R"({"objects":[
      {"id":"farm","components":[{"type":"Holder","fields":{"count":3,"levels":[1,2],
          "area":{"ref":"farm/zone","component":"Area"},"target":{"ref":"tree"}}}],
       "children":[{"id":"zone","components":[{"type":"Area","fields":{"radius":2.5}}]}]},
      {"id":"tree","name":"Tree"}]})");
    Holder* h = w.world.FindObjectOfType<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->count, 3);
    EXPECT_EQ(h->levels, (std::vector<int>{1, 2}));
    // ASSERT rather than EXPECT, because the next line dereferences the reference.
    ASSERT_TRUE(h->area);
    EXPECT_FLOAT_EQ(h->area->radius, 2.5f);
    ASSERT_TRUE(h->target);
    EXPECT_EQ(h->target->name, "Tree");
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores. The expected text is matched as a substring of the error.
struct BadScene {
    const char* name;
    const char* json;
    const char* expected;
};

class SceneLoadErrorTest : public SceneFileTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(SceneLoadErrorTest, NamesTheFileAndPointerAndLeavesNothingBehind) {
    // Created before the failing load. A count of one afterwards shows that the load removed its
    // own objects and left this one alone.
    w.world.CreateGameObject("kept");
    try {
        w.Load(GetParam().json);
        // Reached only if the load did not throw. FAIL also returns from the test, so the checks
        // below never run on a world that loaded.
        FAIL() << "expected a load error";
    } catch (const Engine::LoadError& e) {
        // Text that did not come from a file is reported under this name in place of a path.
        EXPECT_NE(std::string(e.what()).find("<inline>"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(GetParam().expected), std::string::npos) << e.what();
    }
    EXPECT_EQ(w.world.objectCount(), 1u);
    // Passing true includes inactive objects, so a leftover Holder is found even if it was never
    // activated.
    EXPECT_EQ(w.world.FindObjectOfType<Holder>(true), nullptr);
}

// Most expected texts begin with a JSON pointer with zero-based indexes:
// "/objects/0/components/0/type" is the type of the first component of the first object. In the
// wrong-component case object "a" does exist but carries a Holder and no Area, so the path
// resolves and the component lookup fails. The duplicate case needs two siblings with the same id,
// as paths are built from ids.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneLoadErrorTest,
    ::testing::Values(
        BadScene{"UnknownType", R"({"objects":[{"id":"a","components":[{"type":"Nope"}]}]})",
                 "/objects/0/components/0/type: unknown component type \"Nope\""},
        BadScene{"UnknownField", R"({"objects":[{"id":"a","components":[{"type":"Area","fields":{"radus":1}}]}]})",
                 "/objects/0/components/0/fields/radus: unknown field"},
        BadScene{"WrongValueType",
                 R"({"objects":[{"id":"a","components":[{"type":"Holder","fields":{"count":"three"}}]}]})",
                 "/objects/0/components/0/fields/count: expected a whole number"},
        BadScene{"MissingReference",
                 R"({"objects":[{"id":"a","children":[{"id":"b"}],"components":[{"type":"Holder","fields":{"target":{"ref":"a/c"}}}]}]})",
                 "/objects/0/components/0/fields/target: no object \"a/c\""},
        BadScene{"ReferenceToWrongComponent",
                 R"({"objects":[{"id":"a","components":[{"type":"Holder","fields":{"area":{"ref":"a"}}}]}]})",
                 "has no matching component"},
        BadScene{"UnknownObjectMember", R"({"objects":[{"id":"a","colour":1}]})", "/objects/0/colour: unknown member"},
        BadScene{"DuplicatePath", R"({"objects":[{"id":"a"},{"id":"a"}]})", "two objects share the path"}),
    [](const ::testing::TestParamInfo<BadScene>& info) { return info.param.name; });

TEST_F(SceneFileTest, InstantiatesTemplatesAsIndependentCopiesWithTheirOwnReferences) {
    // The path "box/inner" starts at the template's own root. Both copies contain it, so it has to
    // be resolved inside each copy and not across the whole world.
    auto tmpl = w.world.templates().Add("loot/box", nlohmann::json::parse(R"({"id":"box","name":"Box",
        "components":[{"type":"Holder","fields":{"area":{"ref":"box/inner"}}}],
        "children":[{"id":"inner","components":[{"type":"Area"}]}]})"));
    GameObject* a = w.world.Instantiate(*tmpl, Engine::Vector3(1, 0, 0), Engine::Quaternion::identity());
    GameObject* b = w.world.Instantiate(*tmpl);
    ASSERT_NE(a, b);
    EXPECT_EQ(a->transform().position(), Engine::Vector3(1, 0, 0));
    Holder* ha = a->GetComponent<Holder>();
    Holder* hb = b->GetComponent<Holder>();
    // Each Holder must point at the Area under its own root. A reference shared between copies
    // would make one of these two lines fail.
    EXPECT_EQ(ha->area.Get(), a->ChildObject(0)->GetComponent<Area>());
    EXPECT_EQ(hb->area.Get(), b->ChildObject(0)->GetComponent<Area>());
}

TEST_F(SceneFileTest, QueriesWalkInSceneOrderAndPreOrder) {
    // The radii number the objects in the expected visiting order: a, its child b, b's child c,
    // then a's second child d, then the root e. A parent comes before its children, and a whole
    // subtree before the next sibling.
    w.Load(R"({"objects":[{"id":"a","components":[{"type":"Area","fields":{"radius":1}}],
        "children":[{"id":"b","name":"B","components":[{"type":"Area","fields":{"radius":2}}],
                     "children":[{"id":"c","name":"C","components":[{"type":"Area","fields":{"radius":3}}]}]},
                    {"id":"d","active":false,"components":[{"type":"Area","fields":{"radius":4}}]}]},
        {"id":"e","components":[{"type":"Area","fields":{"radius":5}}]}]})");
    auto radii = [](const std::vector<Area*>& list) {
        std::vector<float> r;
        for (auto* a : list) r.push_back(a->radius);
        return r;
    };
    // Object d is inactive, so its 4 is missing here and appears only when true is passed.
    EXPECT_EQ(radii(w.world.FindObjectsOfType<Area>()), (std::vector<float>{1, 2, 3, 5}));
    EXPECT_EQ(radii(w.world.FindObjectsOfType<Area>(true)), (std::vector<float>{1, 2, 3, 4, 5}));
    GameObject* a = w.world.roots()[0];
    EXPECT_EQ(radii(a->GetComponentsInChildren<Area>(true)), (std::vector<float>{1, 2, 3, 4}));
    GameObject* c = a->ChildObject(0)->ChildObject(0);
    // The search starts at the object itself: c has its own Area, so the result is 3 and not the 2
    // of its parent.
    EXPECT_FLOAT_EQ(c->GetComponentInParent<Area>()->radius, 3);
    // Find walks names relative to a, unlike the "ref" paths, which use ids; hence the capitals.
    EXPECT_EQ(a->transform().Find("B/C"), &c->transform());
}

// Adds a content directory on disk. The process id in its name keeps test processes running at the
// same time out of each other's files.
class SceneManagerTest : public SceneFileTest {
protected:
    void SetUp() override {
        SceneFileTest::SetUp();
        dir = std::filesystem::temp_directory_path() / ("bonehold-scenes-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "scenes");
        Write("One", R"({"objects":[{"id":"one","components":[{"type":"Area"}]}]})");
        Write("Two", R"({"objects":[{"id":"two","components":[{"type":"Holder"}]}]})");
        Write("Broken", R"({"objects":[{"id":"x","components":[{"type":"Nope"}]}]})");
        w.world.SetContentDirectory(dir.string());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // a load that follows sees the whole text. The "scenes" directory must already exist, as
        // ofstream does not create it.
        std::ofstream(dir / "scenes" / (name + ".json")) << text;
    }
    std::filesystem::path dir;
};

TEST_F(SceneManagerTest, ReplacesTheSceneButKeepsPersistentObjects) {
    ASSERT_TRUE(w.world.scenes().LoadSceneNow("One").ok());
    GameObject* keeper = w.world.CreateGameObject("keeper");
    w.world.DontDestroyOnLoad(keeper);
    // Asks whether the object survived without reading through the raw pointer, which would be
    // invalid if it had been destroyed.
    Ref<GameObject> keeperRef(keeper);
    ASSERT_TRUE(w.world.scenes().LoadSceneNow("Two").ok());
    EXPECT_EQ(w.world.FindObjectOfType<Area>(true), nullptr);
    EXPECT_NE(w.world.FindObjectOfType<Holder>(), nullptr);
    EXPECT_TRUE(keeperRef);
    EXPECT_EQ(w.world.scenes().activeSceneName(), "Two");
}

TEST_F(SceneManagerTest, ABrokenSceneLeavesTheCurrentOne) {
    ASSERT_TRUE(w.world.scenes().LoadSceneNow("One").ok());
    // The failure is found before the running scene is given up: the Area from "One" and its scene
    // name are both still there below.
    auto result = w.world.scenes().LoadSceneNow("Broken");
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error().find("unknown component type"), std::string::npos);
    EXPECT_NE(w.world.FindObjectOfType<Area>(), nullptr);
    EXPECT_EQ(w.world.scenes().activeSceneName(), "One");
    EXPECT_FALSE(w.world.scenes().LoadSceneNow("Missing").ok());
}

TEST_F(SceneManagerTest, AFileNestedDeeperThan256LevelsIsALoadErrorNamingTheFile) {
    auto nested = [](size_t depth) {
        // The outer object counts as one level, hence depth - 1 brackets. For example nested(3)
        // gives {"objects":[[]]}, one object and two arrays.
        return R"({"objects":)" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
    };
    Write("Deep256", nested(256));
    Write("Deep257", nested(257));
    // Far past the limit, where a reader that recursed once per level could run out of stack
    // before reporting anything.
    Write("Deep100000", nested(100000));
    ASSERT_TRUE(w.world.scenes().LoadSceneNow("One").ok());
    for (const char* name : {"Deep257", "Deep100000"}) {
        SCOPED_TRACE(name);
        auto result = w.world.scenes().LoadSceneNow(name);
        ASSERT_FALSE(result.ok());
        EXPECT_NE(
            result.error().find(std::string(name) + ".json: arrays and objects nest deeper than 256 levels"),
            std::string::npos);
    }
    // At the limit the file is read and fails only on its shape.
    auto result = w.world.scenes().LoadSceneNow("Deep256");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().find("nest deeper"), std::string::npos);
    // Three failed loads in a row have not replaced the first scene.
    EXPECT_EQ(w.world.scenes().activeSceneName(), "One");
}

TEST_F(SceneManagerTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    w.frameDelta = 0.25f;
    // With 0.25 s frames the simulated load takes two steps. Loading fills the first 0.9 of the
    // progress, so one step gives 0.9 * 0.25 / 0.5 = 0.45.
    w.world.scenes().simulatedLoadSeconds = 0.5f;
    auto op = w.world.scenes().LoadSceneAsync("One");
    // Set before the first step, so the load cannot activate the scene as soon as it is ready.
    op->allowSceneActivation = false;
    int completions = 0;
    op->completed.Add([&] {
        ++completions;
        EXPECT_NE(w.world.FindObjectOfType<Area>(), nullptr);
    });
    w.Step();
    EXPECT_FLOAT_EQ(op->progress(), 0.45f);
    // Four frames make 1 s, twice the load time, yet progress stays at 0.9 and the scene's objects
    // are not in the world.
    w.Step(3);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(w.world.FindObjectOfType<Area>(), nullptr);
    op->allowSceneActivation = true;
    w.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_EQ(completions, 1);
    // One more frame shows that the callback is not called again.
    w.Step();
    EXPECT_EQ(completions, 1);
}

}  // namespace
