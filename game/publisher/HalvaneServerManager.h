#pragma once

#include "engine/time/Task.h"

#include <cstdint>
#include <string>

namespace HalvaneSpace {

// Asks the publisher backend for its clock; also the offline tracker's probe.
class HalvaneServerManager {
public:
    struct HalvaneServerTime {
        int32_t ts_int = -1;
    };

    // Unix seconds from GET <backend>/info, or -1 for any failure (no backend set, transport, status
    // other than 200, unreadable answer; only the last is logged).
    static Engine::Task<int32_t> GetServerTime();

    // The answer's "ts_int"; throws with the parser's message when the text is not such a record.
    static HalvaneServerTime ParseServerTime(const std::string& body);
};

}  // namespace HalvaneSpace
