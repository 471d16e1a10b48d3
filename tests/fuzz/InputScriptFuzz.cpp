// Input scripts (`bonehold --input`): a script that parses holds only finite positions and times
// that never go back.
#include "engine/input/InputScript.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto script =
        Engine::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    if (!script) return 0;
    double previous = 0.0;
    for (const Engine::InputEvent& e : script->events()) {
        FuzzCheck(std::isfinite(e.position.x) && std::isfinite(e.position.y), "positions are finite");
        FuzzCheck(std::isfinite(e.time) && e.time >= previous, "times are finite and never go back");
        previous = e.time;
    }
    return 0;
}
