#pragma once

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace Engine {
template <class T> class TypeBinding;
}

// The battle cauldron's experience bar: a mask slid along its local x from empty to full.
class CauldronProgressBar : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> xpBarMask;
    float fillSpeed = 8.0f;

    static void RegisterFields(Engine::TypeBinding<CauldronProgressBar>& b);

    void Start() override;
    void Update() override;

    void SetTargetXpFill(float percent) { _targetMaskPos = GetMaskPosition(percent); }
    void ResetProgress();
    float GetMaskPosition(float factor) const;

    float targetMaskPosition() const { return _targetMaskPos; }

private:
    float _targetMaskPos = 0.0f;
    // Empty and full local x.
    Engine::Vector2 _xPosMinMax;
};
