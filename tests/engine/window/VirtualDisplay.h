#pragma once

#include <string>

namespace TestSupport {

// An Xvfb server of the tests' own on a free display, with Mesa's software GL. Started once for the
// test program and stopped by its process id when the program ends.
class VirtualDisplay {
public:
    // True when Xvfb is installed; without it window tests skip.
    static bool Available();
    // Starts the server (once) and points DISPLAY at it; empty on success, else why it did not start.
    static std::string Start();
    static void Stop();
};

}  // namespace TestSupport
