/*
 * Runs one session of the game, from options to exit code. RunGame loads the settings files, seeds
 * the random sources, opens the preference store, builds the world and, if it can, a window, then
 * loads the first scene and steps the runtime frame by frame. After the loop come the optional
 * screenshot and widget dump, the quit sequence and the closing of the store and the sound file.
 * Fatal failures before the loop return at once; those from the loop onwards are kept in locals
 * and returned only after the quit sequence.
 */
#include "app/Game.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/ComponentTypes.h"
#include "app/StartupErrorWatch.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/NativeSettings.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SystemInfo.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/time/RunOnWorker.h"
#include "engine/time/Time.h"
#include "engine/ui/UIView.h"
#include "engine/window/Window.h"
#include "game/devtools/Debugger.h"
#include "game/publisher/HalvaneConfig.h"
#include "game/publisher/PublisherSettings.h"

#ifndef BONEHOLD_DEFAULT_CONTENT_DIR
#define BONEHOLD_DEFAULT_CONTENT_DIR "content"
#endif

namespace {

int StartFailure(const std::string& message) {
    std::fprintf(stderr, "bonehold: %s\n", message.c_str());
    return 1;
}

}  // namespace

int RunGame(const CommandLine& options, const WindowFrameHook& afterWindowFrame) {
    using namespace Engine;
    Log::SetLevel(options.logLevel);

    std::string contentDir = options.contentDir.empty() ? BONEHOLD_DEFAULT_CONTENT_DIR : options.contentDir;
    std::string dataDir = options.dataDir.empty() ? Application::DefaultPersistentDataPath() : options.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    // A folder that already exists is no error for create_directories, so this fails only when the
    // folder can't be made or reached.
    if (ec) return StartFailure("cannot create the data folder " + dataDir + ": " + ec.message());

    Application::SetPersistentDataPath(dataDir);
    if (auto r = Application::LoadProject(contentDir); !r) return StartFailure(r.error());
    std::string device = options.deviceFile.empty() ? contentDir + "/device.json" : options.deviceFile;
    if (auto r = SystemInfo::LoadProfile(device); !r) return StartFailure(r.error());
    auto nativeSettings =
        NativeSettings::Load(options.nativeFile.empty() ? contentDir + "/native.json" : options.nativeFile);
    if (!nativeSettings) return StartFailure(nativeSettings.error());
    auto publisherSettings = HalvaneSpace::PublisherSettings::Load(
        options.publisherFile.empty() ? contentDir + "/publisher.json" : options.publisherFile);
    if (!publisherSettings) return StartFailure(publisherSettings.error());

    uint32_t seed = options.seed ? *options.seed
                                 : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Random::InitState(seed);
    if (options.clock) Time::SetDeviceClockUnix(*options.clock);
    // After the clock: the stand-in notes the application's start second.
    NativeBridge::Configure(*nativeSettings, seed);
    Debugger::keepForDebugMenu = options.debugMenu;
    if (options.recordEvents) NativeBridge::SetEventLog((std::filesystem::path(dataDir) / "events.jsonl").string());
    HalvaneSpace::HalvaneConfig::Configure(*publisherSettings);

    // From here on each early return has to close the store first, as the ones below do.
    PlayerPrefs::Open(dataDir);

    // Declared before the world so that it is destroyed after it: the audio sink set below holds a
    // reference to this writer.
    WavWriter audioOut;
    World world;
    World::SetCurrent(&world);
    world.SetContentDirectory(contentDir);
    RegisterGameTypes(world);
    // Before the boot scene: its text is laid out in the window's fonts.
    std::unique_ptr<Window> window;
    if (!options.headless) {
        WindowOptions windowOptions;
        windowOptions.width = options.windowWidth;
        windowOptions.height = options.windowHeight;
        windowOptions.contentDir = contentDir;
        auto opened = Window::Open(world, windowOptions);
        // A window that won't open is not fatal; the run goes on without one.
        if (opened) {
            window = std::move(*opened);
            Log::Info("Window", "opened " + std::to_string(window->fit().windowWidth) + "x" +
                                    std::to_string(window->fit().windowHeight) + ", " + window->description());
        } else {
            Log::Warning("Window", opened.error() + "; running headless");
        }
    }
    // Taken from the window itself and not from the option, so a failed open counts as headless as
    // well.
    const bool headless = !window;
    // Headless frames outrun real time; waiting for worker results keeps runs with the same input alike.
    WorkerSettings::resumeInNextFrame = headless;
    Runtime runtime(world);
    // Saves during the quit sequence, while the store is still open; closing comes after Quit.
    runtime.quitting.Add([] { PlayerPrefs::Save(); });
    if (!options.audioOut.empty()) {
        AudioEngine& audio = AudioEngine::For(world);
        if (auto r = audioOut.Open(options.audioOut, audio.outputSampleRate()); !r) {
            PlayerPrefs::Close();
            return StartFailure("--audio-out: " + r.error());
        }
        audio.SetSink([&audioOut](const float* frames, int count) { audioOut.Write(frames, count); });
    } else if (window) {
        // A window run plays through the sound card; where there is none, SDL's silent driver keeps
        // the mixing on the audio thread's clock as it would be on a device.
        AudioEngine& audio = AudioEngine::For(world);
        // A driver already named in the environment is respected: the silent one is tried only
        // when the variable is unset.
        if (!audio.OpenDevice() && !std::getenv("SDL_AUDIODRIVER")) {
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            audio.OpenDevice();
        }
    }

    // Headless, nobody would see a start-up stuck behind the loading overlay.
    StartupErrorWatch startupErrors;
    // A scene booted by name (a test arena) starts without the boot scene's services.
    if (options.scene.empty()) HalvaneSpace::HalvaneConfig::init();

    // --scene wins over the project's boot scene, which wins over "Boot".
    std::string boot = Application::project().bootScene.empty() ? "Boot" : Application::project().bootScene;
    if (!options.scene.empty()) boot = options.scene;
    if (auto r = world.scenes().LoadSceneNow(boot); !r) {
        PlayerPrefs::Close();
        return StartFailure("cannot start: " + r.error());
    }
    if (!options.inputFile.empty()) {
        auto script = InputScript::Load(options.inputFile);
        if (!script) {
            PlayerPrefs::Close();
            return StartFailure("bad input script: " + script.error());
        }
        InputSystem::Current().Play(std::move(*script));
    }

    const float dt = static_cast<float>(1.0 / options.frameRate);
    int64_t frame = 0;
    double elapsed = 0.0;
    std::string windowFailure;
    using Clock = std::chrono::steady_clock;
    // The shortest time between window frames; a higher --frame-rate shortens it.
    const auto framePeriod = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(dt));
    auto frameStart = Clock::now();
    for (;;) {
        if (headless && startupErrors.failed()) break;
        if (options.frames && frame >= *options.frames) break;
        // elapsed adds up game time, not wall time, and the 1e-9 absorbs rounding in the sum. At
        // --frame-rate 4 and --seconds 1 the steps of 0.25 reach 1.0 after four frames, and the
        // fifth isn't run.
        if (options.seconds && elapsed + 1e-9 >= *options.seconds) break;
        if (!options.frames && !options.seconds && frame >= static_cast<int64_t>(options.frameRate * 60)) break;
        if (Application::IsQuitRequested()) break;
        float step = dt;
        if (window) {
            // Closing the window is the phone's quit: the sequence after the loop runs.
            if (!window->PollEvents()) break;
            auto now = Clock::now();
            // Window frames run on real time; a stall (a dragged window) moves the game at most 0.1 s.
            if (frame > 0) step = std::min(std::chrono::duration<float>(now - frameStart).count(), 0.1f);
            frameStart = now;
        }
        runtime.Step(step);
        if (window) {
            if (auto r = window->Draw(); !r) {
                // Only noted here, so the preferences are still saved and the files closed before
                // the run reports it. The failed frame is left out of the frame count.
                windowFailure = r.error();
                break;
            }
            window->Present();
            // Runs before the sleep below, so a hook that measures time doesn't count this frame's
            // pacing. An empty hook has to be skipped, since calling it would throw.
            if (afterWindowFrame) afterWindowFrame(*window, world);
            // With a 16.7 ms period and 4 ms of work this waits about 12.7 ms. A frame that is
            // already late doesn't wait.
            std::this_thread::sleep_until(frameStart + framePeriod);
        }
        elapsed += step;
        ++frame;
    }
    bool screenshotFailed = false;
    if (!options.screenshot.empty()) {
        if (!window) {
            Log::Warning("Window", "--screenshot " + options.screenshot + " not taken: there is no window");
        } else if (windowFailure.empty()) {
            // The last frame again: the shown one's buffer is gone once presented.
            auto drawn = window->Draw();
            // If the redraw fails, its result is copied and nothing is saved. The two lines below
            // then count it as a window failure and not as a screenshot failure, so it is reported
            // once.
            auto saved = drawn ? window->SaveFrame(options.screenshot) : drawn;
            if (!drawn) windowFailure = drawn.error();
            screenshotFailed = drawn && !saved;
            if (screenshotFailed) Log::Error("Window", "--screenshot: " + saved.error());
        }
    }

    // The widgets as the run left them, before the quit sequence changes anything.
    bool uiDumpFailed = false;
    if (!options.uiDump.empty()) {
        std::ofstream dump(options.uiDump, std::ios::binary | std::ios::trunc);
        dump << UIView::DumpLines(world);
        // A file that couldn't be opened shows up here too, because the stream stays in its failed
        // state.
        uiDumpFailed = !dump.good();
    }
    runtime.Quit();
    Log::Info("App", "stopped after " + std::to_string(frame) + " frames in scene \"" +
                         world.scenes().activeSceneName() + "\"");
    PlayerPrefs::Close();
    World::SetCurrent(nullptr);
    if (audioOut.isOpen()) {
        if (auto r = audioOut.Close(); !r) return StartFailure("--audio-out: " + r.error());
    }
    // With several failures only the first in this order is printed, after a failed sound file;
    // each gives exit code 1.
    if (uiDumpFailed) return StartFailure("--ui-dump: cannot write " + options.uiDump);
    if (!windowFailure.empty()) return StartFailure("window failed: " + windowFailure);
    if (screenshotFailed) return StartFailure("--screenshot: cannot write " + options.screenshot);
    if (headless && startupErrors.failed()) return StartFailure("start-up failed: " + startupErrors.error());
    return 0;
}
