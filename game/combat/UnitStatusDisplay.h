#pragma once

#include <cstdint>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"

class Unit;

// The orders icon above a unit: pops in when the unit's orders change, then fades.
class UnitStatusDisplay : public Engine::Component {
public:
    enum class Status : int32_t { None = 0, Defence = 1, Attack = 2 };

    static constexpr float ScaleInSeconds = 0.25f;
    static constexpr float HoldSeconds = 1.0f;
    static constexpr float FadeSeconds = 0.25f;

    Engine::Ref<Engine::SpriteRenderer> renderer;

    static void RegisterFields(Engine::TypeBinding<UnitStatusDisplay>& b);

    // Binds to the unit once; later calls do nothing.
    void Init(Unit* unit);
    void DisplayStatus(Status status);
    bool CanDisplayStatus(Status status) const { return status != _currentStatus; }
    Status CurrentStatus() const { return _currentStatus; }

    void OnDestroy() override;

private:
    Status _currentStatus = Status::None;
    Engine::Ref<Unit> _owner;
    int _handler = 0;
    bool _initialized = false;
};
