/*
 * Covers text formatting, the event type and log hooks. Formatting is table driven; the event and
 * log tests collect what their handlers received and compare it with the expected list. The log
 * test has no fixture, so it resets the shared logger state itself at both ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

using namespace Engine;

namespace {

TEST(Format, FillsCompositeItemsWithInvariantNumbers) {
    struct Case {
        const char* pattern;
        std::string expected;
    };
    const Case cases[] = {
        {"{0}/{1}", "3/10"},
        {"{2:N2}", "1,234.50"},
        {"{3:00}", "07"},
        {"{4:F1}", "0.2"},
        {"{0} {9} {", "3 {9} {"},  // bad index and stray brace are kept
        {"{{0}}", "{0}"},
        {"}{1}{", "}10{"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        // Items 0 to 4 pick from these five arguments, so {9} has no value and stays in the text.
        // 0.25 is exact in binary, a true tie, and F1 rounds it to the even digit, 0.2.
        EXPECT_EQ(Format(c.pattern, {int64_t{3}, int64_t{10}, 1234.5, int64_t{7}, 0.25}), c.expected);
    }
    // The value rounds to zero and loses its minus sign.
    EXPECT_EQ(FormatNumber(-0.001, "F2"), "0.00");
    // D3 pads the digits to three and does not count the sign.
    EXPECT_EQ(FormatNumber(int64_t{-5}, "D3"), "-005");
    EXPECT_EQ(FloatToString(0.1f), "0.1");
    EXPECT_EQ(FloatToString(3.0f), "3");
}

TEST(Event, HandlersAddedOrRemovedDuringARaiseTakeEffectNextTime) {
    Event<int> e;
    std::vector<std::string> calls;
    int second = 0;
    // The handler removes a later one and adds another in the middle of the raise. The raise in
    // progress still runs "second" and does not run "late". The id is captured by reference
    // because it is only known after the next Add.
    e.Add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        e.Remove(second);
        e.Add([&](int w) { calls.push_back("late " + std::to_string(w)); });
    });
    second = e.Add([&](int v) { calls.push_back("second " + std::to_string(v)); });
    e.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1"}));
    calls.clear();
    Event<> empty;
    empty.Invoke();  // no handlers: nothing happens
    EXPECT_FALSE(empty.HasListeners());
}

TEST(Log, HooksSeeEntriesAboveTheLevelAndExceptionsAlways) {
    Log::ResetForTests();
    Log::ClearSinks();
    std::vector<std::pair<std::string, LogType>> seen;
    int id = Log::AddHook([&](const std::string& message, const std::string&, LogType type) {
        seen.emplace_back(message, type);
    });
    // At this level the warning is filtered out while the error and the exception pass, so two
    // entries are expected; the last error comes after the hook is gone.
    Log::SetLevel(LogLevel::Error);
    Log::Warning("Test", "quiet");
    Log::Error("Test", "loud");
    Log::Exception("Test", "thrown", "at frame");
    Log::RemoveHook(id);
    Log::Error("Test", "after removal");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(std::string("loud"), LogType::Error));
    EXPECT_EQ(seen[1], std::make_pair(std::string("thrown"), LogType::Exception));
    Log::ResetForTests();
}

}  // namespace
