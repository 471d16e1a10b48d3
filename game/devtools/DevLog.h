#pragma once

#include <string>

namespace Engine {
class Object;
}

// Developer logging under the "Dev" channel. The context object only marks the caller.
class DevLog {
public:
    static void D(const std::string& message, const Engine::Object* context = nullptr);
    static void Warn(const std::string& message, const Engine::Object* context = nullptr);
    static void Err(const std::string& message, const Engine::Object* context = nullptr);
    // Does nothing: release builds keep no assertions.
    static void Assert(bool condition, const std::string& message) {
        (void)condition;
        (void)message;
    }
};
