/*
 * Exercises behaviour-tree nodes on their own, then a tree component inside a headless world. The
 * composite rules are table rows: each row builds a selector or sequence over leaves with scripted
 * answers, evaluates it once, and compares the returned answer, the stored state and the order of
 * visits. The remaining tests cover parent links, key lookup up the parent chain and the tick of
 * the component. Leaves report into vectors owned by the test body, which must be alive whenever a
 * leaf is evaluated.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ai/BehaviourTree.h"
#include "game/ai/Node.h"
#include "game/ai/Selector.h"
#include "game/ai/Sequence.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using AIBehaviour::Node;
using State = AIBehaviour::Node::State;

// A leaf with a fixed answer that notes each evaluation in a shared trail.
class ScriptedLeaf : public Node {
public:
    ScriptedLeaf(State answer, int id, std::vector<int>& trail) : _answer(answer), _id(id), _trail(trail) {}
    State Evaluate(float deltaTime) override {
        (void)deltaTime;
        // Recorded before answering, so the trail shows the visit order whatever the leaf answers.
        _trail.push_back(_id);
        state = _answer;
        return _answer;
    }

private:
    State _answer;
    int _id;
    std::vector<int>& _trail;
};

enum class Composite { Selector, Sequence };

// One leaf is built per entry of answers, with its index as id; evaluated lists the ids expected
// in the trail, in visit order.
struct CompositeCase {
    const char* name;
    Composite kind;
    std::vector<State> answers;
    State expected;
    std::vector<int> evaluated;
};

// GoogleTest builds the test's name from this, so row names must be unique within the table and
// stick to letters, digits and underscores.
std::string CaseName(const testing::TestParamInfo<CompositeCase>& info) { return info.param.name; }

// A selector stops at the first answer other than Failure, a sequence only at Failure. So Running
// then Success visits {0} in a selector but {0, 1} in a sequence, where the earlier Running still
// decides the result. An empty composite answers as if its loop had run out: Failure for a
// selector, Success for a sequence.
const CompositeCase kCompositeCases[] = {
    {"SelectorSuccessFirstSkipsTheRest", Composite::Selector, {State::Success, State::Failure}, State::Success, {0}},
    {"SelectorRunningFirstSkipsTheRest", Composite::Selector, {State::Running, State::Success}, State::Running, {0}},
    {"SelectorFailureThenRunningRuns", Composite::Selector, {State::Failure, State::Running}, State::Running, {0, 1}},
    {"SelectorAllFailingFails", Composite::Selector, {State::Failure, State::Failure}, State::Failure, {0, 1}},
    {"EmptySelectorFails", Composite::Selector, {}, State::Failure, {}},
    {"SequenceRunningThenSuccessRunsBoth", Composite::Sequence, {State::Running, State::Success}, State::Running,
     {0, 1}},
    {"SequenceRunningThenFailureFailsAfterBoth", Composite::Sequence, {State::Running, State::Failure},
     State::Failure, {0, 1}},
    {"SequenceFailureFirstStopsThere", Composite::Sequence, {State::Failure, State::Running}, State::Failure, {0}},
    {"SequenceAllSucceedingSucceeds", Composite::Sequence, {State::Success, State::Success}, State::Success, {0, 1}},
    {"EmptySequenceSucceeds", Composite::Sequence, {}, State::Success, {}},
};

class CompositeEvaluation : public testing::TestWithParam<CompositeCase> {};

TEST_P(CompositeEvaluation, AnswersStoresAndEvaluatesOnlyWhatItMust) {
    const CompositeCase& c = GetParam();
    std::vector<int> trail;
    AIBehaviour::NodeList leaves;
    for (size_t i = 0; i < c.answers.size(); ++i)
        leaves.push_back(std::make_unique<ScriptedLeaf>(c.answers[i], static_cast<int>(i), trail));
    std::unique_ptr<Node> composite;
    if (c.kind == Composite::Selector)
        composite = std::make_unique<AIBehaviour::Selector>(std::move(leaves));
    else
        composite = std::make_unique<AIBehaviour::Sequence>(std::move(leaves));
    // A stored value other than every expected answer shows the composite wrote its own.
    composite->state = c.expected == State::Running ? State::Success : State::Running;

    EXPECT_EQ(composite->Evaluate(0.1f), c.expected);
    EXPECT_EQ(composite->state, c.expected);
    // Comparing whole vectors catches a surplus visit or a wrong order as well as a missing visit.
    EXPECT_EQ(trail, c.evaluated);
}

INSTANTIATE_TEST_SUITE_P(Table, CompositeEvaluation, testing::ValuesIn(kCompositeCases), CaseName);

TEST(BehaviourNode, ABaseLeafFailsAndLeavesItsStateAsItWas) {
    Node leaf;
    // Preset to something other than the Failure returned below, so a base Evaluate that stored
    // its answer would be noticed.
    leaf.state = State::Success;
    EXPECT_EQ(leaf.Evaluate(0.5f), State::Failure);
    EXPECT_EQ(leaf.state, State::Success);
}

TEST(BehaviourNode, AttachingSetsParentsAndKeepsOrder) {
    std::vector<int> trail;
    // The plain Node in the middle answers Failure and leaves no id, so the selector goes on to
    // the third leaf and the trail reads {0, 2}.
    auto root = std::make_unique<AIBehaviour::Selector>(AIBehaviour::MakeNodes(
        std::make_unique<ScriptedLeaf>(State::Failure, 0, trail), std::make_unique<Node>()));
    // Add takes ownership and hands back a raw pointer, valid as long as the parent keeps the
    // child.
    Node* third = root->Add(std::make_unique<ScriptedLeaf>(State::Failure, 2, trail));
    ASSERT_EQ(root->children.size(), 3u);
    EXPECT_EQ(root->children[2].get(), third);
    for (auto& child : root->children) EXPECT_EQ(child->parent, root.get());
    EXPECT_EQ(root->parent, nullptr);
    root->Evaluate(0.0f);
    EXPECT_EQ(trail, (std::vector<int>{0, 2}));
}

TEST(BehaviourBlackboard, ARootKeyIsFoundFromDepthThreeWithoutCopying) {
    Node root;
    Node* child = root.Add(std::make_unique<Node>());
    Node* grandChild = child->Add(std::make_unique<Node>());
    Node* depthThree = grandChild->Add(std::make_unique<Node>());
    root.SetData("target", 7);

    std::any* found = depthThree->GetData("target");
    ASSERT_NE(found, nullptr);
    // Equal addresses show that the lookup climbs to the root's own entry instead of handing out a
    // copy.
    EXPECT_EQ(found, root.GetData("target"));
    // any_cast must name the exact stored type; the literal 7 went in as int, and another type
    // would throw.
    EXPECT_EQ(std::any_cast<int>(*found), 7);
    EXPECT_EQ(depthThree->GetData("missing"), nullptr);
}

// Lookup goes upwards only and stops at the nearest owner of the key: the child reads 2 for
// "speed" while the root keeps its 1.
TEST(BehaviourBlackboard, AChildKeyIsInvisibleToItsParentAndShadowsTheRoot) {
    Node root;
    Node* child = root.Add(std::make_unique<Node>());
    root.SetData("speed", 1.0f);
    child->SetData("speed", 2.0f);
    child->SetData("own", std::string("child"));

    EXPECT_EQ(root.GetData("own"), nullptr);
    EXPECT_EQ(std::any_cast<float>(*root.GetData("speed")), 1.0f);
    EXPECT_EQ(std::any_cast<float>(*child->GetData("speed")), 2.0f);
}

TEST(BehaviourBlackboard, SetDataReplacesTheEntryInPlace) {
    Node node;
    node.SetData("count", 1);
    // Held across the second write on purpose: the entry must keep its address although its
    // content changes from int to std::string.
    std::any* first = node.GetData("count");
    node.SetData("count", std::string("two"));
    EXPECT_EQ(node.GetData("count"), first);
    EXPECT_EQ(std::any_cast<std::string>(*node.GetData("count")), "two");
}

// Records the time step instead of an id, and returns Success without touching the stored state.
class CountingLeaf : public Node {
public:
    explicit CountingLeaf(std::vector<float>& seen) : _seen(seen) {}
    State Evaluate(float deltaTime) override {
        _seen.push_back(deltaTime);
        return State::Success;
    }

private:
    std::vector<float>& _seen;
};

class TestTree : public AIBehaviour::BehaviourTree {};

TEST(BehaviourTreeComponent, EvaluatesItsRootOnceATickAndNothingWithoutOne) {
    TestSupport::HeadlessWorld world;
    Engine::GameObject* object = world.world.CreateGameObject("actor");
    TestTree* tree = object->AddComponent<TestTree>();
    // With no root set up yet, the tick must pass without effect.
    tree->GameUpdate(0.25f);

    std::vector<float> seen;
    tree->Setup(std::make_unique<CountingLeaf>(seen));
    // Frames alone never tick it: the actor does.
    world.Step(3);
    EXPECT_TRUE(seen.empty());
    tree->GameUpdate(0.25f);
    tree->GameUpdate(0.5f);
    // 0.25 and 0.5 are exact in binary, so plain equality works. Two different steps show that
    // each tick reaches the root once, with its own delta.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f}));
}

}  // namespace
