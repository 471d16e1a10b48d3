#include "game/devtools/RegisterDevtoolsComponents.h"

#include "game/devtools/ArenaRoster.h"
#include "game/devtools/ArenaSceneManager.h"
#include "game/devtools/DebuggerBase.h"
#include "game/devtools/DebuggerCombat.h"
#include "game/devtools/FPSText.h"
#include "game/devtools/ScreenshotCapture.h"
#include "game/devtools/SimpleScreenshot.h"

void RegisterDevtoolsComponents(Engine::ComponentRegistry& registry) {
    registry.Register<ArenaSceneManager>("ArenaSceneManager");
    registry.Register<ArenaRoster>("ArenaRoster");
    registry.Register<DebuggerBase>("DebuggerBase");
    registry.Register<DebuggerCombat>("DebuggerCombat");
    registry.Register<FPSText>("FPSText");
    registry.Register<ScreenshotCapture>("ScreenshotCapture");
    registry.Register<SimpleScreenshot>("SimpleScreenshot");
}
