#pragma once

#include <functional>

#include "app/CommandLine.h"

namespace Engine {
class Window;
class World;
}  // namespace Engine

// Called after each shown window frame; measuring programs time frames with it.
using WindowFrameHook = std::function<void(Engine::Window&, Engine::World&)>;

// Runs the game as the command line asks; returns the process exit code.
int RunGame(const CommandLine& options, const WindowFrameHook& afterWindowFrame = {});
