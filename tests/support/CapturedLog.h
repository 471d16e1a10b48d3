#pragma once

#include <memory>

#include "engine/core/Log.h"

namespace TestSupport {

// Resets logging and captures every entry for the life of a test; restores the default log after.
struct CapturedLog {
    CapturedLog() {
        Engine::Log::ResetForTests();
        Engine::Log::ClearSinks();
        Engine::Log::AddSink(sink);
    }
    ~CapturedLog() { Engine::Log::ResetForTests(); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    std::shared_ptr<Engine::MemorySink> sink = std::make_shared<Engine::MemorySink>();
};

}  // namespace TestSupport
