/*
 * Feeds JSON text and a default text to the array readers and checks both the values returned and
 * the warnings logged. Text that cannot be read leads to the default, and a default that fails as
 * well leads to an empty vector. Warnings are counted in a memory sink, so a test that reads
 * several texts must either clear the entries or expect a running total.
 */
#include "game/foundation/core/JsonWrap.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class JsonWrapTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::ResetForTests();
        // Removing the sinks already present leaves the memory sink as the sole receiver of the
        // expected warnings.
        Engine::Log::ClearSinks();
        Engine::Log::AddSink(log);
    }
    void TearDown() override { Engine::Log::ResetForTests(); }

    size_t Warnings() const { return log->Count(Engine::LogType::Warning); }

    std::shared_ptr<Engine::MemorySink> log = std::make_shared<Engine::MemorySink>();
};

struct IntCase {
    const char* name;
    std::string json;
    std::string defaultValue;
    std::vector<int> expected;
    size_t warnings;
};

TEST_F(JsonWrapTest, ReadsBareOrWrappedArraysAndFallsBackToTheDefault) {
    // Empty text gives an empty vector without a warning and ignores the default, unlike text that
    // fails to parse. One bad element rejects the whole array, so [1,"two"] yields the default and
    // not {1}. Integers are checked before narrowing: 18446744073709551615 would turn into -1 if
    // merely cut to 32 bits.
    const IntCase cases[] = {
        {"bare array", "[1,2,3]", "[9]", {1, 2, 3}, 0},
        {"wrapped array", R"({"array":[4,5]})", "", {4, 5}, 0},
        {"empty text", "", "[9]", {}, 0},
        {"not json, with default", "oops", "[1]", {1}, 1},
        {"not json, no default", "oops", "", {}, 1},
        {"wrong element type", R"([1,"two"])", "[7,8]", {7, 8}, 1},
        {"fraction for an integer", "[1.5]", "[2]", {2}, 1},
        {"above the 32-bit range", "[1,5000000000]", "[3]", {3}, 1},
        {"the largest 64-bit unsigned", "[18446744073709551615]", "[3]", {3}, 1},
        {"below the 32-bit range", "[-2147483649]", "[3]", {3}, 1},
        {"the 32-bit bounds", "[-2147483648,2147483647]", "", {-2147483648, 2147483647}, 0},
        {"bad default too", "oops", "nope", {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing here makes the count belong to this row alone.
        log->entries.clear();
        EXPECT_EQ(JsonWrap<int>::FromJson(c.json, c.defaultValue), c.expected);
        EXPECT_EQ(Warnings(), c.warnings);
    }
}

TEST_F(JsonWrapTest, TheWarningQuotesTheTextTheDefaultAndTheParserMessage) {
    JsonWrap<int>::FromJson("oops", "[1]");

    ASSERT_EQ(log->entries.size(), 1u);
    const std::string& message = log->entries[0].message;
    const std::string head = "Failed To parse oops, with default [1]\nEXCEPTION:\n";
    EXPECT_EQ(message.substr(0, head.size()), head);
    // What follows the head is the parser's own wording, so the test asks only that there is some.
    EXPECT_GT(message.size(), head.size());
}

TEST_F(JsonWrapTest, ReadsFloatsAndStrings) {
    EXPECT_EQ(JsonWrap<float>::FromJson("[1,0.5]", ""), (std::vector<float>{1.0f, 0.5f}));
    EXPECT_EQ(JsonWrap<std::string>::FromJson(R"(["a","b"])", ""), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Warnings(), 0u);
}

TEST_F(JsonWrapTest, FloatsPastTheFloatRangeFallBackToTheDefault) {
    // 1e300 fits a double but not a float, whose largest value is about 3.4028e38. So -1e39 is
    // refused as well, while 3.4e38 further down is accepted.
    EXPECT_EQ(JsonWrap<float>::FromJson("[1e300]", "[0.5]"), (std::vector<float>{0.5f}));
    EXPECT_EQ(JsonWrap<float>::FromJson("[-1e39]", ""), (std::vector<float>{}));
    EXPECT_EQ(Warnings(), 2u);
    EXPECT_TRUE(log->Contains("Failed To parse [1e300], with default [0.5]"));
    EXPECT_EQ(JsonWrap<float>::FromJson("[3.4e38]", ""), (std::vector<float>{3.4e38f}));
    // Still two, so the value just inside the range added no warning.
    EXPECT_EQ(Warnings(), 2u);
}

TEST_F(JsonWrapTest, TextsNestedDeeperThanSixtyFourLevelsFallBackWithoutBeingRead) {
    // nested(3) gives [[[]]], so the depth equals the number of opening brackets.
    auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // 100,000 levels used to end the game while the error message wrote the element out.
    EXPECT_EQ(JsonWrap<int>::FromJson(nested(100000), "[4]"), (std::vector<int>{4}));
    EXPECT_TRUE(log->Contains("nest deeper than 64 levels"));
    log->entries.clear();
    // 65 is the smallest depth that is refused for nesting.
    EXPECT_EQ(JsonWrap<int>::FromJson(nested(65), ""), (std::vector<int>{}));
    EXPECT_TRUE(log->Contains("nest deeper than 64 levels"));
    log->entries.clear();
    // At the limit the text is read (and fails only on its element type).
    JsonWrap<int>::FromJson(nested(64), "");
    // The one warning is about the inner array standing where an integer belongs; the empty
    // default adds none.
    EXPECT_EQ(Warnings(), 1u);
    EXPECT_FALSE(log->Contains("nest deeper"));
}

TEST_F(JsonWrapTest, ArraysOfArraysRejectEmptyOnes) {
    EXPECT_EQ(JsonWrap2<int>::FromJson("[[1,2],[3]]", ""), (std::vector<std::vector<int>>{{1, 2}, {3}}));
    EXPECT_EQ(Warnings(), 0u);

    // An empty inner array discards the whole result, including the good [1] before it.
    EXPECT_TRUE(JsonWrap2<int>::FromJson("[[1],[]]", "").empty());
    EXPECT_TRUE(log->Contains("BAD PARSE"));
    // An empty outer array is also refused, and here the default takes its place.
    EXPECT_EQ(JsonWrap2<int>::FromJson("[]", "[[5]]"), (std::vector<std::vector<int>>{{5}}));
    EXPECT_TRUE(log->Contains("Bad Parse"));
}

} // namespace
