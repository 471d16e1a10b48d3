#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/input/InputEvent.h"

namespace Engine {

// Timed input for headless runs and tests (`bonehold --input FILE`). One JSON object per line; blank
// lines are skipped:
//
//   {"t":1.5,"finger":0,"down":[540,1400]}   finger 0 goes down at pixel (540, 1400)
//   {"t":1.6,"finger":0,"move":[540,1200]}   finger 0 moves
//   {"t":3.0,"finger":0,"up":true}           finger 0 lifts
//   {"t":4,"key":"Escape"}                   Escape is pressed (down for one frame)
//   {"t":5,"key":"W","down":true}            W is held ...
//   {"t":6,"key":"W","up":true}              ... until here
//
// "t" is the real time since start-up in seconds (Time::realtimeSinceStartup); an event plays in the
// first frame whose real time has reached it, and times may not go backwards. Fingers are numbered
// 0 to 9; positions are screen pixels, origin bottom left, y up. Key names are those of KeyCode
// ("Escape", "Return", "Space", "A".."Z", "Alpha0".."Alpha9", "UpArrow"...). A finger must be down to
// move or lift and up to go down. Any other member or value is an error naming the line.
class InputScript {
public:
    static Result<InputScript> Load(const std::string& path);
    // `sourceName` names the text in error messages.
    static Result<InputScript> Parse(std::string_view text, const std::string& sourceName);

    const std::vector<InputEvent>& events() const { return _events; }

private:
    std::vector<InputEvent> _events;
};

} // namespace Engine
