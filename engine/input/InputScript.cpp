/*
 * Turns script text into a list of timed input events, stopping at the first bad line. Load reads
 * the whole file and passes it to Parse, which splits it and gives each line to ParseLine; that
 * checks the shared members and hands over to ParseFinger or ParseKey. The set of fingers that are
 * down and the previous time carry over from line to line, so lines must be parsed in order. The
 * helpers report problems by throwing LineError, which Parse turns into a failed Result.
 */
#include "engine/input/InputScript.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/JsonNesting.h"
#include "engine/input/InputSystem.h"

namespace Engine {

namespace {

using nlohmann::json;

// Thrown inside one line's parse only; turned into the Result's message.
struct LineError {
    std::string message;
};

bool ReadPosition(const json& v, Vector2& out) {
    // The type tests come first because get on a wrong type throws the library's own exception,
    // which Parse does not catch. out is written only on success.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    // A number past the float range turns to infinity on the cast, so check after it.
    const float x = static_cast<float>(v[0].get<double>()), y = static_cast<float>(v[1].get<double>());
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    out = {x, y};
    return true;
}

// The caller must have checked that the member exists, since operator[] on a const object does not
// allow a missing key.
void RequireTrue(const json& line, const char* member) {
    if (!line[member].is_boolean() || !line[member].get<bool>()) {
        throw LineError{std::string("\"") + member + "\" must be true"};
    }
}

InputEvent ParseFinger(const json& line, std::set<int>& down) {
    const json& f = line["finger"];
    // The range is tested in 64 bits before narrowing; cast first, 4294967296 would pass as finger
    // 0.
    if (!f.is_number_integer() || f.get<int64_t>() < 0 || f.get<int64_t>() >= InputSystem::MaxFingers) {
        throw LineError{"\"finger\" must be a whole number from 0 to " +
                        std::to_string(InputSystem::MaxFingers - 1)};
    }
    InputEvent e;
    e.finger = static_cast<int>(f.get<int64_t>());
    int actions = int(line.contains("down")) + int(line.contains("move")) + int(line.contains("up"));
    if (actions != 1) throw LineError{"a finger line needs exactly one of \"down\", \"move\" or \"up\""};
    const std::string name = "finger " + std::to_string(e.finger);
    if (line.contains("up")) {
        RequireTrue(line, "up");
        // erase returns how many entries it removed, so one call both checks that the finger was
        // down and marks it as lifted.
        if (!down.erase(e.finger)) throw LineError{name + " is not down"};
        e.kind = InputEvent::Kind::FingerUp;
        return e;
    }
    const bool isDown = line.contains("down");
    if (!ReadPosition(line[isDown ? "down" : "move"], e.position)) {
        throw LineError{std::string("\"") + (isDown ? "down" : "move") + "\" must be [x, y] in pixels"};
    }
    if (isDown) {
        // insert reports false in second when the finger is already in the set.
        if (!down.insert(e.finger).second) throw LineError{name + " is already down"};
        e.kind = InputEvent::Kind::FingerDown;
    } else {
        if (!down.count(e.finger)) throw LineError{name + " is not down"};
        e.kind = InputEvent::Kind::FingerMove;
    }
    return e;
}

// Unlike fingers, keys have no state kept across lines, so an "up" without an earlier "down" is
// accepted.
InputEvent ParseKey(const json& line) {
    const json& k = line["key"];
    InputEvent e;
    if (!k.is_string() || !TryParseKeyCode(k.get<std::string>(), e.key)) {
        throw LineError{"\"key\" must name a key such as \"Escape\""};
    }
    if (line.contains("move")) throw LineError{"a key cannot \"move\""};
    if (line.contains("down") && line.contains("up"))
        throw LineError{"a key line takes \"down\" or \"up\", not both"};
    // Stays a one-frame press when the line has neither "down" nor "up".
    e.kind = InputEvent::Kind::KeyPress;
    if (line.contains("down")) {
        RequireTrue(line, "down");
        e.kind = InputEvent::Kind::KeyDown;
    } else if (line.contains("up")) {
        RequireTrue(line, "up");
        e.kind = InputEvent::Kind::KeyUp;
    }
    return e;
}

InputEvent ParseLine(std::string_view text, double previousTime, std::set<int>& down) {
    // Runs on the raw text, before a JSON tree is built from it.
    if (JsonNestsDeeperThan(text, kRecordJsonDepthLimit))
        throw LineError{"arrays and objects nest deeper than " + std::to_string(kRecordJsonDepthLimit) +
                        " levels"};
    // The false argument turns parse exceptions off; bad text comes back as a discarded value
    // instead.
    json line = json::parse(text, nullptr, false);
    if (line.is_discarded()) throw LineError{"not valid JSON"};
    if (!line.is_object()) throw LineError{"expected a JSON object"};
    // Rejecting unknown names first means a misspelled "dwon" is reported by name, not as a
    // missing action.
    for (auto it = line.begin(); it != line.end(); ++it) {
        static const std::set<std::string> known = {"t", "finger", "key", "down", "move", "up"};
        if (!known.count(it.key())) throw LineError{"unknown member \"" + it.key() + "\""};
    }
    if (!line.contains("t") || !line["t"].is_number())
        throw LineError{"\"t\" (seconds) is missing or not a number"};
    const double t = line["t"].get<double>();
    if (!std::isfinite(t) || t < 0.0) throw LineError{"\"t\" must be zero or more seconds"};
    // Equal times are allowed, so several fingers can act in the same frame.
    if (t < previousTime) throw LineError{"\"t\" goes back in time"};
    // Equal answers mean that both members are present or neither is.
    if (line.contains("finger") == line.contains("key"))
        throw LineError{"a line needs either \"finger\" or \"key\""};
    InputEvent e = line.contains("finger") ? ParseFinger(line, down) : ParseKey(line);
    e.time = t;
    return e;
}

} // namespace

Result<InputScript> InputScript::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Result<InputScript>::Fail("input script '" + path + "' cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

Result<InputScript> InputScript::Parse(std::string_view text, const std::string& sourceName) {
    InputScript script;
    std::set<int> down;
    double previousTime = 0.0;
    size_t lineNumber = 0;
    size_t start = 0;
    // With <= a text ending in a newline gets one last empty line, which is skipped; start then
    // passes the size and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Advanced before the line is examined, so the continue for blank lines cannot loop
        // forever. Blank lines still count towards the number in error messages.
        start = end + 1;
        ++lineNumber;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        try {
            script._events.push_back(ParseLine(line, previousTime, down));
            // Moves only after a line is accepted, and is what the next line's time is compared
            // with.
            previousTime = script._events.back().time;
        } catch (const LineError& e) {
            return Result<InputScript>::Fail("input script '" + sourceName + "' line " +
                                             std::to_string(lineNumber) + ": " + e.message);
        }
    }
    // Text with only blank lines succeeds with no events.
    return Result<InputScript>::Ok(std::move(script));
}

} // namespace Engine
