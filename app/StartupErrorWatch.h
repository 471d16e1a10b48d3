#pragma once

#include <string>

// Catches the first exception logged while the loading overlay still covers the screen, so a
// start-up that broke ends the run instead of leaving it frozen behind the overlay.
class StartupErrorWatch {
public:
    StartupErrorWatch();
    ~StartupErrorWatch();
    StartupErrorWatch(const StartupErrorWatch&) = delete;
    StartupErrorWatch& operator=(const StartupErrorWatch&) = delete;

    bool failed() const { return _failed; }
    const std::string& error() const { return _error; }

    // True until the overlay exists and is hidden.
    static bool LoadingShown();

private:
    int _hook = 0;
    bool _failed = false;
    std::string _error;
};
