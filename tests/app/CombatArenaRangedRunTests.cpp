/*
 * Runs the ranged arena scene headless for 30 seconds and reads the outcome from its log. The seed
 * is fixed, so exact health figures and numbers of deaths can be expected.
 */
#include <gtest/gtest.h>

#include "tests/app/GameProcess.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using TestSupport::RunGameProcess;
using TestSupport::RunResult;

size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    // The search moves on by one character after each hit, so overlapping matches count
    // separately: "aa" is found twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

// The ranged arena: arrows kill the skeleton, the healing ground mends the shieldsman and the
// alchemist's vapours the pikeman, each out of the other's reach.
TEST(CombatArenaRangedRun, ArrowsKillTheSkeletonWhileTheGroundAndTheVapoursHealTheStruck) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("bonehold-ranged-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    RunResult r = RunGameProcess("--headless --data-dir " + dir.string() +
                                 " --scene CombatArenaRanged --seconds 30 --seed 1");
    // The folder is removed before the assertions, which may leave the test early; the output
    // needed below is already in r.
    std::filesystem::remove_all(dir);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // One death in total and one skeleton death together mean that nobody else died.
    EXPECT_EQ(Count(r.output, ") died at "), 1u) << r.output;
    EXPECT_EQ(Count(r.output, "Arena: 1 skeleton (team 1) died at "), 1u) << r.output;
    // Full health in these lines shows that both struck units were mended.
    for (const char* line : {"Arena: 2 shieldsman team 0 health 200/200 damage 6 armor 5",
                             "Arena: 3 pikeman team 0 health 120/120 damage 12 armor 0"}) {
        EXPECT_EQ(Count(r.output, std::string("[info] ") + line), 1u) << line << "\n" << r.output;
    }
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("[exception]"), std::string::npos) << r.output;
}

} // namespace
