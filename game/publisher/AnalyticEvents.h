#pragma once

#include <string>

// Forwards the game's level analytics: the objectives' start and claim, and a lost battle.
class AnalyticEvents {
public:
    // Read by nothing.
    static inline bool enableLogs = false;

    static void LevelStart(int level);
    static void LevelComplete(int level);
    static void LevelFail(int level);
    static void Log(const std::string& text) { (void)text; }
};
