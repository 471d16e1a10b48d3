/*
 * Tests input scripts, which hold one JSON event per line, from parsing to playback. Good text is
 * parsed and either inspected event by event or played through a headless rig whose trace must be
 * the same on each run. Bad text must fail with an error that names the source, the line and the
 * problem. Loading from disk is checked with a temporary file.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/input/InputScript.h"
#include "tests/engine/input/InputTestFixture.h"

using Engine::InputEvent;
using Engine::InputScript;

namespace {

// Finger 0 drags up and then right while finger 1 makes a 0.1 s tap, so the tap has to be
// recognised with another finger down. The blank line must be skipped.
const char* kJoystickScript = R"({"t":0.25,"finger":0,"down":[540,1400]}

{"t":0.45,"finger":0,"move":[540,1200]}
{"t":0.65,"finger":0,"move":[600,1200]}
{"t":0.65,"finger":1,"down":[100,100]}
{"t":0.75,"finger":1,"up":true}
{"t":0.9,"finger":0,"up":true}
{"t":1,"key":"Escape"}
)";

std::vector<std::string> RunScript(const std::string& text) {
    // A new rig for each call restarts the frame count, without which two runs could not be
    // compared line by line.
    InputRig run;
    auto script = InputScript::Parse(text, "joystick");
    EXPECT_TRUE(script.ok()) << script.error();
    run.input.Play(std::move(*script));
    bool escapeSeen = false;
    // 15 frames of 0.1 s reach 1.5 s, beyond the last event at 1 s, so playback must have ended by
    // then.
    for (int i = 0; i < 15; ++i) {
        run.w.Step();
        if (run.input.GetKeyDown(Engine::KeyCode::Escape)) {
            // Keys have no trace handler, so the line is added by hand after the step and follows
            // that frame's finger lines.
            run.trace.push_back(std::to_string(Engine::Time::frameCount()) + " Escape");
            escapeSeen = true;
        }
    }
    EXPECT_TRUE(escapeSeen);
    EXPECT_FALSE(run.input.isPlaying());
    return run.trace;
}

TEST(InputScript, DrivesAHeadlessRunTheSameWayEveryTime) {
    auto first = RunScript(kJoystickScript);
    auto second = RunScript(kJoystickScript);
    EXPECT_EQ(first, second);
    // Frames are 0.1 s: an event plays in the first frame whose real time has reached it.
    ASSERT_GE(first.size(), 4u);
    // The down at 0.25 s falls between frame 2 (0.2 s) and frame 3 (0.3 s), so it plays on frame
    // 3. In the same way 0.45 s plays on frame 5 and 0.75 s on frame 8.
    EXPECT_EQ(first[0], "3 down 0 (540, 1400) last (540, 1400) start (540, 1400) count 1");
    EXPECT_THAT(first,
                ::testing::Contains("5 update 0 (540, 1200) last (540, 1400) start (540, 1400) count 1"));
    EXPECT_THAT(first, ::testing::Contains("8 tap 1 (100, 100) last (100, 100) start (100, 100) count 2"));
    // The move to (600, 1200) played on frame 7, so by frame 9 the last position equals the
    // current one.
    EXPECT_THAT(first, ::testing::Contains("9 up 0 (600, 1200) last (600, 1200) start (540, 1400) count 1"));
    EXPECT_EQ(first.back(), "10 Escape");
}

TEST(InputScript, ReadsEveryKindOfLine) {
    // Two events may share a time, as the move and the up at 0.5 do; they keep their order in the
    // text. A key line with neither "down" nor "up" is a press.
    auto script = InputScript::Parse(R"({"t":0,"finger":2,"down":[1.5,2]}
{"t":0.5,"finger":2,"move":[3,4]}
{"t":0.5,"finger":2,"up":true}
{"t":1,"key":"A"}
{"t":2,"key":"Alpha3","down":true}
{"t":3,"key":"Alpha3","up":true})",
                                     "kinds");
    ASSERT_TRUE(script.ok()) << script.error();
    const auto& e = script->events();
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[0].kind, InputEvent::Kind::FingerDown);
    EXPECT_EQ(e[0].finger, 2);
    EXPECT_EQ(e[0].position, Engine::Vector2(1.5f, 2));
    EXPECT_EQ(e[1].kind, InputEvent::Kind::FingerMove);
    // An exact comparison works because 0.5 has an exact binary form.
    EXPECT_EQ(e[1].time, 0.5);
    EXPECT_EQ(e[2].kind, InputEvent::Kind::FingerUp);
    EXPECT_EQ(e[3].kind, InputEvent::Kind::KeyPress);
    EXPECT_EQ(e[3].key, Engine::KeyCode::A);
    EXPECT_EQ(e[4].kind, InputEvent::Kind::KeyDown);
    EXPECT_EQ(e[4].key, Engine::KeyCode::Alpha3);
    EXPECT_EQ(e[5].kind, InputEvent::Kind::KeyUp);
}

struct BadLine {
    const char* name;
    const char* line;
    // A fragment that must occur somewhere in the error, not the whole text.
    const char* message;
};

class InputScriptErrors : public ::testing::TestWithParam<BadLine> {};

// The bad line is always the third, after a finger went down.
TEST_P(InputScriptErrors, NameTheLineAndTheProblem) {
    const BadLine& c = GetParam();
    std::string text = std::string("{\"t\":1,\"finger\":0,\"down\":[1,1]}\n\n") + c.line + "\n";
    auto script = InputScript::Parse(text, "bad.jsonl");
    ASSERT_FALSE(script.ok());
    EXPECT_NE(script.error().find("'bad.jsonl' line 3: "), std::string::npos) << script.error();
    EXPECT_NE(script.error().find(c.message), std::string::npos) << script.error();
}

// Most cases use time 2, later than the opening line, so that only the intended fault can be
// reported. 1e300 and -1e39 are valid doubles but lie beyond the float limit of about 3.4e38, so
// they must be refused before they turn into infinity.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputScriptErrors,
    ::testing::Values(
        BadLine{"NotJson", "{\"t\":2,", "not valid JSON"},
        BadLine{"NotAnObject", "[1,2]", "expected a JSON object"},
        BadLine{"NoTime", "{\"finger\":0,\"up\":true}", "\"t\""},
        BadLine{"NegativeTime", "{\"t\":-1,\"key\":\"A\"}", "zero or more"},
        BadLine{"TimeGoesBack", "{\"t\":0.5,\"finger\":0,\"up\":true}", "back in time"},
        BadLine{"UnknownMember", "{\"t\":2,\"finger\":0,\"up\":true,\"x\":1}", "unknown member \"x\""},
        BadLine{"NeitherFingerNorKey", "{\"t\":2,\"up\":true}", "either \"finger\" or \"key\""},
        BadLine{"FingerOutOfRange", "{\"t\":2,\"finger\":10,\"down\":[1,1]}", "0 to 9"},
        BadLine{"TwoActions", "{\"t\":2,\"finger\":0,\"move\":[1,1],\"up\":true}", "exactly one"},
        BadLine{"BadPosition", "{\"t\":2,\"finger\":0,\"move\":[1]}", "[x, y]"},
        BadLine{"PositionPastTheFloatRange", "{\"t\":2,\"finger\":0,\"move\":[1e300,1]}", "[x, y]"},
        BadLine{"NegativePositionPastTheFloatRange", "{\"t\":2,\"finger\":0,\"move\":[1,-1e39]}", "[x, y]"},
        BadLine{"NestedTooDeep",
                "{\"t\":2,\"finger\":0,\"move\":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                "[[[[["
                "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}",
                "nest deeper than 64 levels"},
        BadLine{"UpNotTrue", "{\"t\":2,\"finger\":0,\"up\":false}", "must be true"},
        BadLine{"DownTwice", "{\"t\":2,\"finger\":0,\"down\":[1,1]}", "finger 0 is already down"},
        BadLine{"MoveWhileUp", "{\"t\":2,\"finger\":1,\"move\":[1,1]}", "finger 1 is not down"},
        BadLine{"UnknownKey", "{\"t\":2,\"key\":\"Esc\"}", "must name a key"},
        BadLine{"KeyDownAndUp", "{\"t\":2,\"key\":\"A\",\"down\":true,\"up\":true}", "not both"}),
    [](const ::testing::TestParamInfo<BadLine>& info) { return std::string(info.param.name); });

TEST(InputScript, LoadsAFileAndReportsAMissingOne) {
    // The process id keeps test processes that run at the same time from sharing a file.
    auto path =
        std::filesystem::temp_directory_path() / ("bonehold-input-" + std::to_string(::getpid()) + ".jsonl");
    {
        // The inner scope closes the stream, which flushes the line to disk before Load reads it.
        std::ofstream out(path);
        out << "{\"t\":1,\"key\":\"Escape\"}\n";
    }
    auto loaded = InputScript::Load(path.string());
    // Removed before the assertions so that a failing one leaves no file behind; the same path
    // then serves as the missing file.
    std::filesystem::remove(path);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_EQ(loaded->events().size(), 1u);

    auto missing = InputScript::Load(path.string());
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("cannot be read"), std::string::npos);
}

} // namespace
