/*
 * Turns the argument list into a filled-in CommandLine, or into an error message for the first
 * argument it can't accept. Parse walks the list once from left to right; a local lambda hands an
 * option its value and moves the walk past it, and the helpers at the top check numbers and scene
 * names before they are stored. Nothing is looked up on disk here, so paths are only checked for
 * being non-empty. An option given twice keeps its last value.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace {

// Accepts the text only if strtod consumes it whole: "1.5" passes, "1.5s" stops at the "s" and is
// refused. The isfinite test drops "inf", "nan" and overflowing values such as "1e999". out is
// overwritten even when the result is false, so callers must not use it after a failure.
bool ParseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

bool ParseInt(const std::string& text, int64_t& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll reports overflow through errno and never clears it, so a value left by an earlier
    // call would make a good number fail.
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || !end || *end != '\0') return false;
    out = v;
    return true;
}

bool IsSceneName(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text) {
        // The cast matters: isalnum is undefined for negative values, which a plain char can hold
        // for bytes outside ASCII.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    return true;
}

}  // namespace

const char* CommandLine::Usage() {
    return "usage: bonehold [options]\n"
           "  --headless          no window (also whenever no display opens)\n"
           "  --window-size WxH   the window's size in pixels (default 540x960)\n"
           "  --screenshot FILE   write the window's last frame as a PNG file\n"
           "  --data-dir DIR      preference store and game files (default $XDG_DATA_HOME/bonehold)\n"
           "  --content DIR       the content pack (default: the source tree's content/)\n"
           "  --device FILE       device profile (default <content>/device.json)\n"
           "  --publisher FILE    publisher services' build settings (default <content>/publisher.json)\n"
           "  --native FILE       answers of the native services stand-in (default <content>/native.json)\n"
           "  --seconds S         stop after S seconds of frame time\n"
           "  --frames N          stop after N frames\n"
           "  --frame-rate HZ     headless frame rate (default 60)\n"
           "  --input FILE        play scripted input (JSON lines)\n"
           "  --ui-dump FILE      when the run ends, write every widget as one JSON line\n"
           "  --audio-out FILE    write the run's sound as a 48 kHz stereo 16-bit WAV file\n"
           "  --record-events     append every analytics event to <data-dir>/events.jsonl\n"
           "  --debug-menu        keep the developer menu and its hotkeys\n"
           "  --scene NAME        boot scene NAME instead of the boot scene (test arenas)\n"
           "  --seed N            seed of the engine's random source\n"
           "  --clock UNIX        the device's wall clock at start, in Unix seconds\n"
           "  --log-level L       trace, debug, info, warning or error\n"
           "  --help              this text\n";
}

// Returns at the first error, so later arguments go unread. --help only sets a flag and the walk
// goes on, which is why "--help --bogus" still fails.
Engine::Result<CommandLine> CommandLine::Parse(const std::vector<std::string>& args) {
    using R = Engine::Result<CommandLine>;
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& opt = args[i];
        auto value = [&](std::string& out) -> bool {
            // A next word that begins with "--" counts as a missing value, so "--data-dir
            // --headless" fails instead of using a folder called --headless. A single dash gets
            // through: "--clock -5" reaches that option's own range check.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
            // Advances the outer loop's index too; otherwise the value would be read as the next
            // option.
            out = args[++i];
            return true;
        };
        std::string v;
        if (opt == "--headless") {
            cl.headless = true;
        } else if (opt == "--record-events") {
            cl.recordEvents = true;
        } else if (opt == "--debug-menu") {
            cl.debugMenu = true;
        } else if (opt == "--help" || opt == "-h") {
            cl.help = true;
        } else if (opt == "--data-dir" || opt == "--content" || opt == "--device" || opt == "--input") {
            // An empty path is refused because RunGame treats an empty string as an option that
            // wasn't given.
            if (!value(v) || v.empty()) return R::Fail(opt + " needs a path");
            (opt == "--data-dir" ? cl.dataDir : opt == "--content" ? cl.contentDir : opt == "--device" ? cl.deviceFile : cl.inputFile) = v;
        } else if (opt == "--publisher" || opt == "--native") {
            if (!value(v) || v.empty()) return R::Fail(opt + " needs a path");
            (opt == "--publisher" ? cl.publisherFile : cl.nativeFile) = v;
        } else if (opt == "--screenshot") {
            if (!value(v) || v.empty()) return R::Fail("--screenshot needs a path");
            cl.screenshot = v;
        } else if (opt == "--window-size") {
            int64_t w = 0, h = 0;
            // Without a value x becomes npos, and the test below stops there before substr is
            // reached. "540x960" splits at index 3 into 540 and 960, while "540x" leaves an empty
            // height, which ParseInt refuses.
            size_t x = value(v) ? v.find('x') : std::string::npos;
            if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 1 ||
                h < 1 || w > 16384 || h > 16384) {
                return R::Fail("--window-size needs WIDTHxHEIGHT in pixels (1 to 16384)");
            }
            cl.windowWidth = static_cast<int>(w);
            cl.windowHeight = static_cast<int>(h);
        } else if (opt == "--audio-out") {
            if (!value(v) || v.empty()) return R::Fail("--audio-out needs a path");
            cl.audioOut = v;
        } else if (opt == "--scene") {
            // The name becomes a file name under the content's scenes: no paths.
            if (!value(v) || !IsSceneName(v)) return R::Fail("--scene needs a scene name (letters, digits, _)");
            cl.scene = v;
        } else if (opt == "--ui-dump") {
            if (!value(v) || v.empty()) return R::Fail("--ui-dump needs a path");
            cl.uiDump = v;
        } else if (opt == "--seconds") {
            double s = 0;
            // Zero is valid and ends the run before its first frame.
            if (!value(v) || !ParseDouble(v, s) || s < 0) return R::Fail("--seconds needs a number of seconds >= 0");
            cl.seconds = s;
        } else if (opt == "--frames") {
            int64_t n = 0;
            if (!value(v) || !ParseInt(v, n) || n < 0) return R::Fail("--frames needs a whole number >= 0");
            cl.frames = n;
        } else if (opt == "--frame-rate") {
            double hz = 0;
            // Zero can't be allowed: RunGame divides by the rate to get the length of a frame.
            if (!value(v) || !ParseDouble(v, hz) || hz <= 0 || hz > 1000) {
                return R::Fail("--frame-rate needs a rate above 0 and at most 1000");
            }
            cl.frameRate = hz;
        } else if (opt == "--seed") {
            int64_t n = 0;
            // Parsed in 64 bits so that 4294967296 is seen as too large; cast straight to 32 bits
            // it would wrap to 0.
            if (!value(v) || !ParseInt(v, n) || n < 0 || n > 0xFFFFFFFFll) {
                return R::Fail("--seed needs a whole number from 0 to 4294967295");
            }
            cl.seed = static_cast<uint32_t>(n);
        } else if (opt == "--clock") {
            double c = 0;
            if (!value(v) || !ParseDouble(v, c) || c < 0) return R::Fail("--clock needs Unix seconds >= 0");
            cl.clock = c;
        } else if (opt == "--log-level") {
            if (!value(v) || !Engine::Log::ParseLevel(v, cl.logLevel)) {
                return R::Fail("--log-level needs one of trace, debug, info, warning, error");
            }
        } else {
            return R::Fail("unknown option " + opt);
        }
    }
    return R::Ok(cl);
}
