#pragma once

#include "engine/platform/AttributionSdk.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"

#include <string>

namespace HalvaneSpace {

// The attribution SDK: which network, campaign and creative brought the installation. Asked once a
// run; a network other than the stored source is stored and reported.
class HalvaneAttribution : public Engine::Component {
public:
    static constexpr const char* ObjectName = "[HalvaneAttribution]";
    static constexpr float AttributionDelaySeconds = 5.0f;

    static Engine::Ref<HalvaneAttribution> attributionInstance;

    // Creates the persistent object and starts the routine (a second call does nothing).
    static void Init();
    static Engine::Routine SendAttributionRoutine(Engine::Ref<HalvaneAttribution> instance);
    Engine::Routine TryToGetAttribution();
    // An install referrer that is not a JSON object throws, before anything is stored or sent.
    static void SendAttributionToHalvane(const Engine::AttributionSdk::Attribution& attribution, int tryCount);

    static void ResetForTests();
};

}  // namespace HalvaneSpace
