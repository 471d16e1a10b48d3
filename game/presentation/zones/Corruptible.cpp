/*
 * Classifies an object against a radius around the world origin by means of two stored points.
 * Init derives both from the boxes of the renderers beneath the object, so it has to run before
 * the points mean anything; Start does that. UpdateCorruptionState then compares the points with a
 * radius and hands the result to SetCorruptionState, which lets only changes through to the
 * callback and the virtual hooks.
 */
#include "game/presentation/zones/Corruptible.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace {

// Comparing squares avoids a square root. The test is strict, so a point exactly on the radius is
// outside, and at radius 0 nothing is inside.
bool Within(Engine::Vector3 p, float radius) { return p.sqrMagnitude() < radius * radius; }

Engine::Vector3 Min(Engine::Vector3 a, Engine::Vector3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
Engine::Vector3 Max(Engine::Vector3 a, Engine::Vector3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

// Far enough out to reach past any box of the world while staying finite through the matrices.
constexpr float FarAway = 1.0e6f;

}  // namespace

// The clamp is done in local space, where the box is aligned to the axes even if the object is
// rotated. For a box from -1 to 1, local (5, 0, 0) becomes (1, 0, 0), while a point already inside
// is kept.
Engine::Vector3 Corruptible::GetClosestPointOnRotatedMeshBounds(const Engine::Renderer& renderer, Engine::Vector3 point) {
    const Engine::Transform& t = renderer.transform();
    const Engine::Vector3 local = t.InverseTransformPoint(point);
    const Engine::Bounds& box = renderer.localBounds();
    const Engine::Vector3 clamped = Max(box.min(), Min(box.max(), local));
    return t.TransformPoint(clamped);
}

void Corruptible::Init() {
    bool first = true;
    for (Engine::Renderer* r : GetComponentsInChildren<Engine::Renderer>(true)) {
        const Engine::Vector3 closest = GetClosestPointOnRotatedMeshBounds(*r, Engine::Vector3::zero());
        Engine::Vector3 outward = r->transform().position();
        // Height is dropped so that the outward direction runs along the ground.
        outward.y = 0.0f;
        const Engine::Vector3 furthest = GetClosestPointOnRotatedMeshBounds(*r, outward.normalized() * FarAway);
        // The first renderer seeds both points and later ones are merged axis by axis: (1, 0, 5)
        // and (3, 0, 2) give a closest point of (1, 0, 2).
        _closestPointToCenter = first ? closest : Min(_closestPointToCenter, closest);
        _furthestPointFromCenter = first ? furthest : Max(_furthestPointFromCenter, furthest);
        first = false;
    }
}

void Corruptible::UpdateCorruptionState(float radius) {
    if (Within(_furthestPointFromCenter, radius)) SetCorruptionState(CorruptionState::Corrupted);
    else if (Within(_closestPointToCenter, radius)) SetCorruptionState(CorruptionState::Mixed);
    else SetCorruptionState(CorruptionState::Neutral);
}

void Corruptible::SetCorruptionState(CorruptionState state) {
    // The state begins as Invalid, which UpdateCorruptionState does not produce, so its first
    // result counts as a change.
    if (state != corruptionState) OnCorruptionStateChanged(state);
}

void Corruptible::OnCorruptionStateChanged(CorruptionState state) {
    // Stored before anything is notified, so a callback or hook that asks State() already gets the
    // new value.
    corruptionState = state;
    if (onCorruptionStateChanged) onCorruptionStateChanged(state);
    switch (state) {
        case CorruptionState::Neutral: OnBecameNeutral(); break;
        case CorruptionState::Mixed: OnBecameMixed(); break;
        case CorruptionState::Corrupted: OnBecameCorrupted(); break;
        case CorruptionState::Invalid: break;
    }
}

bool Corruptible::AnyPointInRadius(float radius) const {
    return Within(_closestPointToCenter, radius) || Within(_furthestPointFromCenter, radius);
}

bool Corruptible::BothPointsInRadius(float radius) const {
    return Within(_closestPointToCenter, radius) && Within(_furthestPointFromCenter, radius);
}

// Answers for a given radius without storing or notifying. Corrupted needs both points inside
// here, whereas UpdateCorruptionState decides it from the furthest point alone.
CorruptionState Corruptible::GetCorruptionStateByRadius(float radius) const {
    const bool closest = Within(_closestPointToCenter, radius);
    const bool furthest = Within(_furthestPointFromCenter, radius);
    if (!closest && !furthest) return CorruptionState::Neutral;
    if (closest && furthest) return CorruptionState::Corrupted;
    return CorruptionState::Mixed;
}
