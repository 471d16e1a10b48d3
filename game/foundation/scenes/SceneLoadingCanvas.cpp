/*
 * Switches the overlay's own game object on and off and writes the application version into its
 * label.
 */
#include "game/foundation/scenes/SceneLoadingCanvas.h"

#include "engine/scene/GameObject.h"
#include "game/publisher/HalvaneManager.h"

void SceneLoadingCanvas::Awake() {
    UpdateBuildVersionLabel();
}

void SceneLoadingCanvas::Show() {
    gameObject().SetActive(true);
}

void SceneLoadingCanvas::Hide() {
    gameObject().SetActive(false);
}

// LoadingController also calls this once the services are ready, refreshing the text written at
// Awake.
void SceneLoadingCanvas::UpdateBuildVersionLabel() {
    if (buildVersionLabel)
        buildVersionLabel->SetText("BUILD VERSION " + HalvaneSpace::HalvaneManager::appVersion);
}
