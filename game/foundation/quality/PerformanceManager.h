/*
 * Ties marked objects to the quality event. The roots come from scene data, the marked objects are
 * gathered from them, and the handler id carries the subscription from OnEnable to OnDisable.
 */
#pragma once

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/foundation/quality/ToggleOnLowQuality.h"

#include <vector>

// Applies the quality index to its scene: the "_LOWQUALITY" keyword and the marked objects.
class PerformanceManager : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Transform>> rootObjects;

    static void RegisterFields(Engine::TypeBinding<PerformanceManager>& b) {
        b.Field("rootObjects", &PerformanceManager::rootObjects);
    }

    void OnQualityIndexChangedHandler(int qualityIndex);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    // Filled in Awake alone, so marks added under the roots later are not switched.
    std::vector<Engine::Ref<ToggleOnLowQuality>> _objectsToTogle;
    int _handlerId = 0;
};
