#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"

class WorshipperSpot;

// Spots where followers chant. The number of chanting followers is announced at every change; the
// base area holding the place turns it into faster regrowth.
class WorshipPlace : public Engine::Component {
public:
    Engine::Event<int32_t> onFollowerCountChanged;
    int32_t initialWorshipperCount = 0;

    static void RegisterFields(Engine::TypeBinding<WorshipPlace>& b);

    // Once per place: finds the spots and seats the first followers.
    void Init();
    // The first free spot that is shown, reserved for the caller; null when there is none.
    WorshipperSpot* GetEmptyWorshipperSpot();
    void OnActiveSpotCountChanged();

    bool IsInitialized() const { return _initialized; }
    int32_t GetFollowerCount() const;
    std::vector<WorshipperSpot*> GetSpots() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::vector<Engine::Ref<WorshipperSpot>> _worshipperSpots;
    bool _initialized = false;
    int _gameLoadedHandler = 0;
};
