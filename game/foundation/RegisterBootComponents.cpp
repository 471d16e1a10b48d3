/*
 * Enters six component types in the caller's registry, each under a string equal to its class
 * name. The strings are separate literals, so renaming a class leaves its registered name as it
 * was.
 */
#include "game/foundation/RegisterBootComponents.h"

#include "game/foundation/FPSTracker.h"
#include "game/foundation/LoadingController.h"
#include "game/foundation/PerformanceManager.h"
#include "game/foundation/SceneLoadingCanvas.h"
#include "game/foundation/TextLabel.h"
#include "game/foundation/ToggleOnLowQuality.h"

void RegisterBootComponents(Engine::ComponentRegistry& registry) {
    registry.Register<LoadingController>("LoadingController");
    registry.Register<SceneLoadingCanvas>("SceneLoadingCanvas");
    registry.Register<TextLabel>("TextLabel");
    registry.Register<PerformanceManager>("PerformanceManager");
    registry.Register<ToggleOnLowQuality>("ToggleOnLowQuality");
    registry.Register<FPSTracker>("FPSTracker");
}
