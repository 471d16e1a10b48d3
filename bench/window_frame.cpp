#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/window/Window.h"

namespace {

using Clock = std::chrono::steady_clock;

// Real seconds in the base scene before measuring: its start sequence has brought the HUD in.
constexpr double SettleSeconds = 4.0;
constexpr int MeasuredFrames = 120;
// Frames after a resize before measuring again: the new size's buffers and glyph runs are made.
constexpr int ResizeFrames = 10;

struct Size {
    int width;
    int height;
};
constexpr Size Sizes[] = {{540, 960}, {1080, 1920}};

// Walks through the sizes, timing whole window frames (game step, drawing and showing) from one
// shown frame to the next, then asks the game to quit.
class FrameTimer {
public:
    void operator()(Engine::Window& window, Engine::World& world) {
        Clock::time_point now = Clock::now();
        if (_size >= std::size(Sizes)) return;
        if (world.scenes().activeSceneName() != "__BaseScene") return;
        if (!_settled) {
            if (_baseSince == Clock::time_point{}) _baseSince = now;
            if (std::chrono::duration<double>(now - _baseSince).count() < SettleSeconds) return;
            _settled = true;
            _skip = 0;
            Begin(window);
            return;
        }
        if (_skip > 0) {
            --_skip;
            if (_skip == 0) _start = now;
            return;
        }
        if (++_frames < MeasuredFrames) return;
        msPerFrame[_size] = std::chrono::duration<double, std::milli>(now - _start).count() / MeasuredFrames;
        drawn[_size] = window.fit().windowWidth == Sizes[_size].width && window.fit().windowHeight == Sizes[_size].height;
        ++_size;
        if (_size < std::size(Sizes)) {
            Begin(window);
        } else {
            Engine::Application::Quit();
        }
    }

    double msPerFrame[std::size(Sizes)] = {};
    bool drawn[std::size(Sizes)] = {};
    bool done() const { return _size >= std::size(Sizes); }

private:
    void Begin(Engine::Window& window) {
        window.Resize(Sizes[_size].width, Sizes[_size].height);
        _skip = ResizeFrames;
        _frames = 0;
    }

    size_t _size = 0;
    bool _settled = false;
    int _skip = 0;
    int _frames = 0;
    Clock::time_point _baseSince{};
    Clock::time_point _start{};
};

// The game in a window on the display DISPLAY names (scripts/bench starts an Xvfb with Mesa's
// software GL for it): boot, then the idle base scene with its HUD, ms per frame at the default
// window size and at the reference screen's full size.
void BM_WindowFrameBaseScene(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display: scripts/bench starts an Xvfb for this program");
        return;
    }
    const std::string root = BONEHOLD_SOURCE_DIR;
    for (auto _ : state) {
        std::string pattern = (std::filesystem::temp_directory_path() / "bonehold-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            state.SkipWithError("cannot make a data folder");
            return;
        }
        // The rate cap is the highest allowed, so frames are not held back to a period.
        auto options = CommandLine::Parse({"--data-dir", pattern, "--content", root + "/content", "--window-size",
                                           "540x960", "--seconds", "60", "--frame-rate", "1000", "--seed", "1",
                                           "--clock", "1767000000", "--log-level", "error"});
        if (!options) {
            state.SkipWithError(options.error().c_str());
            return;
        }
        FrameTimer timer;
        int code = RunGame(*options, [&timer](Engine::Window& w, Engine::World& world) { timer(w, world); });
        std::filesystem::remove_all(pattern);
        if (code != 0) {
            state.SkipWithError("the run failed");
            return;
        }
        if (!timer.done()) {
            state.SkipWithError("no window frames were measured (did the window open?)");
            return;
        }
        for (size_t i = 0; i < std::size(Sizes); ++i) {
            if (!timer.drawn[i]) {
                state.SkipWithError("the window did not take the asked size");
                return;
            }
            std::string name =
                "ms_per_frame_" + std::to_string(Sizes[i].width) + "x" + std::to_string(Sizes[i].height);
            state.counters[name] = timer.msPerFrame[i];
        }
    }
}
// The game keeps its state in statics for the one run of a process: one run per program.
BENCHMARK(BM_WindowFrameBaseScene)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
