/*
 * Binds component types to the names scene files use for them. A C++ class can be renamed freely
 * as long as its string stays, while changing a string cuts off scenes that use the old name.
 */
#include "game/foundation/scenes/RegisterBootComponents.h"

#include "game/foundation/quality/FPSTracker.h"
#include "game/foundation/scenes/LoadingController.h"
#include "game/foundation/quality/PerformanceManager.h"
#include "game/foundation/scenes/SceneLoadingCanvas.h"
#include "game/foundation/quality/ToggleOnLowQuality.h"

void RegisterBootComponents(Engine::ComponentRegistry& registry) {
    registry.Register<LoadingController>("LoadingController");
    registry.Register<SceneLoadingCanvas>("SceneLoadingCanvas");
    registry.Register<PerformanceManager>("PerformanceManager");
    registry.Register<ToggleOnLowQuality>("ToggleOnLowQuality");
    registry.Register<FPSTracker>("FPSTracker");
}
