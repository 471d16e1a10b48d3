/*
 * Tests the command-line parser without starting the game. Valid argument lists must give a result
 * whose fields hold the parsed values, and bad ones must give an error that names the option at
 * fault. The error cases are a table run through one parameterised test, so a new case needs only
 * a new row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

TEST(CommandLine, ReadsEveryOption) {
    auto r = CommandLine::Parse({"--headless", "--data-dir", "/tmp/d", "--content", "c", "--seconds", "2.5",
                                 "--frames", "10", "--frame-rate", "30", "--input", "in.jsonl", "--seed", "7",
                                 "--clock", "1700000000", "--log-level", "debug", "--device", "dev.json"});
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r->dataDir, "/tmp/d");
    EXPECT_EQ(r->contentDir, "c");
    // Seconds, frames, seed and clock are dereferenced because they may be unset, while the frame
    // rate is a plain value.
    EXPECT_DOUBLE_EQ(*r->seconds, 2.5);
    EXPECT_EQ(*r->frames, 10);
    EXPECT_DOUBLE_EQ(r->frameRate, 30);
    EXPECT_EQ(r->inputFile, "in.jsonl");
    EXPECT_EQ(*r->seed, 7u);
    EXPECT_DOUBLE_EQ(*r->clock, 1700000000);
    EXPECT_EQ(r->logLevel, Engine::LogLevel::Debug);
    EXPECT_EQ(r->deviceFile, "dev.json");
}

TEST(CommandLine, ReadsThePublisherAndNativeSettingsFilesAndListsThemInTheHelp) {
    auto r = CommandLine::Parse({"--publisher", "pub.json", "--native", "native.json"});
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r->publisherFile, "pub.json");
    EXPECT_EQ(r->nativeFile, "native.json");
    // A file option at the end of the list has no value and must be refused.
    EXPECT_FALSE(CommandLine::Parse({"--native"}).ok());
    EXPECT_NE(std::string(CommandLine::Usage()).find("--publisher FILE"), std::string::npos);
    EXPECT_NE(std::string(CommandLine::Usage()).find("--native FILE"), std::string::npos);
}

struct BadArgs {
    const char* name;
    std::vector<std::string> args;
    // Only has to occur somewhere in the error, so the rest of the wording may change without
    // breaking the case.
    const char* message;
};

class CommandLineErrors : public ::testing::TestWithParam<BadArgs> {};

TEST_P(CommandLineErrors, NameTheOffendingOption) {
    auto r = CommandLine::Parse(GetParam().args);
    // Must be an assertion, since the error is read next and exists only when parsing failed.
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find(GetParam().message), std::string::npos) << r.error();
}

// Numbers are refused for their form ("ten") and for their range (-1 seconds, a rate of 0, a seed
// beyond 32 bits). In the last row "--headless" follows "--data-dir" and must not be swallowed as
// its value. The lambda turns each row's name into the test's name, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineErrors,
    ::testing::Values(BadArgs{"Unknown", {"--fly"}, "unknown option --fly"},
                      BadArgs{"MissingValue", {"--seconds"}, "--seconds"},
                      BadArgs{"NotANumber", {"--frames", "ten"}, "--frames"},
                      BadArgs{"NegativeSeconds", {"--seconds", "-1"}, "--seconds"},
                      BadArgs{"ZeroRate", {"--frame-rate", "0"}, "--frame-rate"},
                      BadArgs{"BadLevel", {"--log-level", "loud"}, "--log-level"},
                      BadArgs{"SeedTooLarge", {"--seed", "99999999999"}, "--seed"},
                      BadArgs{"OptionAsValue", {"--data-dir", "--headless"}, "--data-dir"}),
    [](const ::testing::TestParamInfo<BadArgs>& info) { return info.param.name; });

}  // namespace
