/*
 * Ties the component classes of the developer tools to the names by which the registry knows them.
 * Each class is registered under a string equal to its class name.
 */
#include "game/devtools/RegisterDevtoolsComponents.h"

#include "game/devtools/ArenaRoster.h"
#include "game/devtools/ArenaSceneManager.h"
#include "game/devtools/DebugUI.h"
#include "game/devtools/DebuggerBase.h"
#include "game/devtools/DebuggerCombat.h"
#include "game/devtools/EditorRenderer.h"
#include "game/devtools/FPSText.h"
#include "game/devtools/FlyingResourceTester.h"
#include "game/devtools/MapObject.h"
#include "game/devtools/MapObjectSpawner.h"
#include "game/devtools/ScreenshotCapture.h"
#include "game/devtools/SimpleScreenshot.h"
#include "game/devtools/UnitSpawnerRenderer.h"

// The bases Debugger and IEditorRenderable get no entry of their own; the classes built on them
// do. A new component here needs both its include and its line.
void RegisterDevtoolsComponents(Engine::ComponentRegistry& registry) {
    // The string is independent of the C++ name, so renaming a class must leave it unchanged
    // wherever scene files already use it.
    registry.Register<ArenaSceneManager>("ArenaSceneManager");
    registry.Register<ArenaRoster>("ArenaRoster");
    registry.Register<DebugUI>("DebugUI");
    registry.Register<DebuggerBase>("DebuggerBase");
    registry.Register<DebuggerCombat>("DebuggerCombat");
    registry.Register<EditorRenderer>("EditorRenderer");
    registry.Register<FPSText>("FPSText");
    registry.Register<FlyingResourceTester>("FlyingResourceTester");
    registry.Register<MapObject>("MapObject");
    registry.Register<MapObjectSpawner>("MapObjectSpawner");
    registry.Register<ScreenshotCapture>("ScreenshotCapture");
    registry.Register<SimpleScreenshot>("SimpleScreenshot");
    registry.Register<UnitSpawnerRenderer>("UnitSpawnerRenderer");
}
