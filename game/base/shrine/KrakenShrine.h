#pragma once

#include "engine/core/Vector.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"
#include "game/base/buildings/Building.h"

class Kraken;

// The shrine: building it plays the creature's one-time emerge cinematic; from then on the creature
// idles and the interaction area stands where the built shrine has it.
class KrakenShrine : public Building {
public:
    static constexpr float EmergeDelaySeconds = 3.0f;
    static constexpr float FadeSeconds = 0.4f;

    Engine::Ref<Kraken> kraken;
    Engine::Vector3 interactionAreaPosWhenBuilt{};

    static void RegisterFields(Engine::TypeBinding<KrakenShrine>& b);

    void Init() override;
    void LevelUp() override;

    void SetKrakenIdle();
    void RepositionInteractionArea();

private:
    Engine::Routine EmergeRoutine();
};
