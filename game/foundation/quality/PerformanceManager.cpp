/*
 * Keeps a scene in line with the quality index. Awake collects the marked objects under the roots,
 * OnEnable subscribes to later changes, and Start applies the current index once, since the event
 * is raised only when a choice is saved.
 */
#include "game/foundation/quality/PerformanceManager.h"

#include "engine/render/Shader.h"
#include "game/foundation/quality/GameQuality.h"

void PerformanceManager::Awake() {
    for (const auto& root : rootObjects) {
        if (!root) continue;
        for (ToggleOnLowQuality* marked :
             root->gameObject().GetComponentsInChildren<ToggleOnLowQuality>(true))
            _objectsToTogle.emplace_back(marked);
    }
}

void PerformanceManager::OnEnable() {
    _handlerId =
        GameQuality::OnQualityIndexChanged.Add([this](int index) { OnQualityIndexChangedHandler(index); });
}

void PerformanceManager::OnDisable() {
    // The handler captures `this`, so it must not stay registered beyond the component's life.
    GameQuality::OnQualityIndexChanged.Remove(_handlerId);
    _handlerId = 0;
}

void PerformanceManager::Start() {
    OnQualityIndexChangedHandler(GameQuality::GetUserQualitySettingsIndex());
}

void PerformanceManager::OnQualityIndexChangedHandler(int qualityIndex) {
    if (qualityIndex <= 0)
        Engine::Shader::EnableKeyword("_LOWQUALITY");
    else
        Engine::Shader::DisableKeyword("_LOWQUALITY");
    const bool high = qualityIndex > 0;
    for (const auto& marked : _objectsToTogle) {
        // Active when the two flags differ: a low-quality object at index 0 compares true with
        // false and is shown.
        if (marked) marked->gameObject().SetActive(marked->enableOnLowQuality != high);
    }
}
