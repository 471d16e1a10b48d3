#pragma once

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"

// The persistent full-screen loading overlay, shown by every scene's manager at its creation.
class SceneLoadingCanvas : public Engine::Component {
public:
    // May be absent.
    Engine::Ref<Engine::Text> buildVersionLabel;

    static void RegisterFields(Engine::TypeBinding<SceneLoadingCanvas>& b) {
        b.Field("buildVersionLabel", &SceneLoadingCanvas::buildVersionLabel);
    }

    void Show();
    void Hide();
    void UpdateBuildVersionLabel();

protected:
    void Awake() override;
};
