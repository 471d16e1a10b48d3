#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"
#include "game/base/buildings/InteractionArea.h"
#include "game/base/controls/ICameraRevealObject.h"
#include "game/ui/IPointable.h"

// The battle gate in the base. Filled in by its own issue.
class CombatPortal : public Engine::Component, public IPointable, public ICameraRevealObject {
public:
    Engine::Ref<InteractionArea> interactionArea;

    // IPointable. Filled in by its own issue.
    Engine::Vector3 GetPointerTarget() const override { return {}; }
    // Filled in by its own issue.
    std::string GetPointerIcon() const override { return {}; }
    // ICameraRevealObject. Filled in by its own issue.
    Engine::Transform* GetTarget() override { return nullptr; }
    // Filled in by its own issue.
    Engine::Routine OnReveal() override { return {}; }
};
