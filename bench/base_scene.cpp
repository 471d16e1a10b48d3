#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/CommandLine.h"
#include "app/Game.h"

namespace {

constexpr int FrameRate = 60;
constexpr int Seconds = 240;

// The whole game headless on the real content: boot, then the base scene driven by a frozen copy of
// the main road demo, so later demo growth does not change what this measures. One iteration is one
// run of 240 s at 60 frames per second in a fresh data folder.
void BM_BaseSceneMainRoad(benchmark::State& state) {
    const std::string root = BONEHOLD_SOURCE_DIR;
    for (auto _ : state) {
        state.PauseTiming();
        std::string pattern = (std::filesystem::temp_directory_path() / "bonehold-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            state.SkipWithError("cannot make a data folder");
            return;
        }
        auto options = CommandLine::Parse({"--headless", "--data-dir", pattern, "--content", root + "/content",
                                           "--input", root + "/bench/data/main_road_base.jsonl", "--seconds",
                                           std::to_string(Seconds), "--frame-rate", std::to_string(FrameRate),
                                           "--seed", "1", "--clock", "1767000000", "--log-level", "error"});
        if (!options) {
            state.SkipWithError(options.error().c_str());
            return;
        }
        state.ResumeTiming();
        int code = RunGame(*options);
        state.PauseTiming();
        std::filesystem::remove_all(pattern);
        if (code != 0) state.SkipWithError("the run failed");
        state.ResumeTiming();
    }
    state.counters["per_frame_us"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * Seconds * FrameRate / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// The game keeps its state in statics for the one run of a process: one run per program.
BENCHMARK(BM_BaseSceneMainRoad)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
