/*
 * Slides a mask between an empty and a full local x, covering a share of the remaining distance
 * each frame. Start must run before a fill is set, because until then both ends of the range are
 * zero.
 */
#include "game/ui/world/CauldronProgressBar.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"

void CauldronProgressBar::RegisterFields(Engine::TypeBinding<CauldronProgressBar>& b) {
    b.Field("xpBarMask", &CauldronProgressBar::xpBarMask).Field("fillSpeed", &CauldronProgressBar::fillSpeed);
}

void CauldronProgressBar::Start() {
    if (!xpBarMask) return;
    // A mask scaled to 2 and placed at 0 gives the range -2 to 0, so a factor of 0.25 lands at
    // -1.5.
    _xPosMinMax = {-xpBarMask->localScale().x, xpBarMask->localPosition().x};
    _targetMaskPos = xpBarMask->localPosition().x;
}

float CauldronProgressBar::GetMaskPosition(float factor) const {
    return _xPosMinMax.x + std::clamp(factor, 0.0f, 1.0f) * (_xPosMinMax.y - _xPosMinMax.x);
}

void CauldronProgressBar::ResetProgress() {
    _targetMaskPos = _xPosMinMax.x;
    if (!xpBarMask) return;
    Engine::Vector3 p = xpBarMask->localPosition();
    p.x = _xPosMinMax.x;
    xpBarMask->SetLocalPosition(p);
}

void CauldronProgressBar::Update() {
    if (!xpBarMask) return;
    Engine::Vector3 p = xpBarMask->localPosition();
    const float k = std::min(1.0f, std::max(0.0f, fillSpeed * Engine::Time::deltaTime()));
    p.x += (_targetMaskPos - p.x) * k;
    xpBarMask->SetLocalPosition(p);
}
