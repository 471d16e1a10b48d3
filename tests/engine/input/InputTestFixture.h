#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "tests/support/HeadlessWorld.h"

// A headless world at 10 frames a second whose input events are written to a trace, one line each:
// "frame kind finger (x, y) last (x, y) start (x, y) [overGui] [inactive] count fingersDown".
struct InputRig {
    InputRig() {
        Engine::Screen::ResetForTests();
        Record(input.fingerDown, "down");
        Record(input.fingerUpdate, "update");
        Record(input.fingerTap, "tap");
        Record(input.fingerUp, "up");
    }
    ~InputRig() { Engine::Screen::ResetForTests(); }

    void Record(Engine::GuardedEvent<const Engine::Finger&>& event, const char* kind) {
        event.Add([this, kind](const Engine::Finger& f) {
            std::ostringstream line;
            line << Engine::Time::frameCount() << " " << kind << " " << f.index << " " << f.screenPosition
                 << " last " << f.lastScreenPosition << " start " << f.startScreenPosition
                 << (f.startedOverGui ? " overGui" : "") << (f.isActive ? "" : " inactive") << " count "
                 << input.fingers().size();
            trace.push_back(line.str());
        });
    }

    // Trace lines of one kind ("update", ...).
    std::vector<std::string> Of(const std::string& kind) const {
        std::vector<std::string> out;
        for (auto& line : trace)
            if (line.find(" " + kind + " ") != std::string::npos) out.push_back(line);
        return out;
    }

    TestSupport::HeadlessWorld w{0.1f};
    Engine::InputSystem& input = w.world.GetOrAddService<Engine::InputSystem>();
    std::vector<std::string> trace;
};

class InputTest : public ::testing::Test, public InputRig {};
