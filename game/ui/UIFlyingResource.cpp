/*
 * Launches a staggered stream of icons from one point to another and reports each landing through
 * callbacks. SpawnAndFly takes an icon from the pool for each unit of the amount, hangs it under
 * the interface canvas and gives it one tween sequence: pop out, fly, shrink. When the sequence
 * completes, the icon goes back to the pool and the landing is reported. If no icon can be had, an
 * empty sequence of the same length takes its place, so the callbacks keep their timing.
 */
#include "game/ui/UIFlyingResource.h"

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Tweens.h"
#include "engine/ui/Canvas.h"
#include "game/base/resources/ResourceVisual.h"
#include "game/foundation/core/PoolManager.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameResources.h"
#include "game/ui/core/UIManager.h"

namespace {

// Held by shared pointer, so the landing closures of one burst use the same two callbacks and keep
// them alive until the last closure is gone.
struct Arrival {
    std::function<void()> onArriveSingle;
    std::function<void()> onArriveAll;
};

// Hands back the icon and, through prefab, the template it came from, which PoolManager::Return
// needs later. Null means no icon, for example when the database is not loaded.
Engine::Transform* TakeVisual(Resource::Type type, Engine::TemplateRef& prefab) {
    if (type != Resource::Type::Unset) return ResourceVisual::GetVisual(type, true, prefab);
    const GameResources* resources = The::Resources.Get();
    prefab = resources && resources->database ? resources->database->xpVisual : nullptr;
    Engine::GameObject* copy = prefab ? PoolManager::Spawn<Engine::GameObject>(prefab, 1, 1) : nullptr;
    return copy ? &copy->transform() : nullptr;
}

} // namespace

void UIFlyingResource::SpawnAndFly(Resource::Type type, Engine::Vector2 from, Engine::Vector2 to, int amount,
                                   std::function<void()> onArriveSingle, std::function<void()> onArriveAll,
                                   float durationMultiplier) {
    // With nothing to fly neither callback runs, so onArriveAll does not report an empty burst.
    if (amount <= 0) return;
    const float m = durationMultiplier;
    auto arrival = std::make_shared<Arrival>(Arrival{std::move(onArriveSingle), std::move(onArriveAll)});
    Engine::Canvas* canvas = The::UIManager ? The::UIManager->GetCanvas() : nullptr;
    bool warned = false;

    for (int i = 0; i < amount; ++i) {
        const bool last = i == amount - 1;
        // Flights are equally long and start in index order, so the highest index lands last and
        // can close the burst after its own single arrival.
        auto arrive = [arrival, last] {
            if (arrival->onArriveSingle) arrival->onArriveSingle();
            if (last && arrival->onArriveAll) arrival->onArriveAll();
        };
        // With a multiplier of 1, ten icons start 0.015 s apart: the tenth starts at 0.135 s and
        // lands at 1.285 s.
        const float delay = static_cast<float>(i) * StaggerSeconds * m;

        Engine::TemplateRef prefab;
        Engine::Transform* visual = canvas ? TakeVisual(type, prefab) : nullptr;
        if (!visual) {
            // Callers wait for the arrivals (a blocked counter, a base start), so the icon still lands
            // on its schedule, unseen.
            if (!warned)
                Engine::Log::Warning(
                    "UI", "no flying icon for resource type " + std::to_string(static_cast<int>(type)) +
                              (canvas ? "" : " (no interface canvas)") + "; it arrives unseen");
            warned = true;
            Engine::Tweens::NewSequence().AppendInterval(FlightSeconds(m)).SetDelay(delay).OnComplete(arrive);
            continue;
        }

        Engine::GameObject& object = visual->gameObject();
        // Layer and scale are read before they are changed below, so the pooled object can be
        // given back as it was found.
        const int layer = object.layer();
        const Engine::Vector3 scale = visual->localScale();
        object.SetLayer(UILayer);
        visual->SetParent(&canvas->transform(), true);

        const Engine::Vector2 scatter = Engine::Random::insideUnitCircle() * ScatterRadius;
        const Engine::Vector3 start{from.x + scatter.x, from.y + scatter.y, 0.0f};
        visual->SetPosition(start);
        const Engine::Vector3 offset{scatter.x, scatter.y, 0.0f};
        // Unit direction away from the burst point. An icon almost exactly on the point has no
        // direction and gets zero, so it does not drift outward.
        const Engine::Vector3 d = offset.magnitude() <= 1e-5f ? Engine::Vector3::zero() : offset.normalized();
        visual->SetLocalScale(Engine::Vector3::zero());
        visual->SetRotation(Engine::Random::rotation());

        Engine::Transform& t = *visual;
        Engine::Sequence sequence = Engine::Tweens::NewSequence();
        sequence.Append(Engine::Tweens::Scale(t, 130.0f, 0.3f * m).SetEase(Engine::Ease::OutBack));
        sequence.Join(
            Engine::Tweens::Move(t, d * 0.3f, 0.3f * m).SetRelative().SetEase(Engine::Ease::OutSine));
        const float phase2 = 0.3f * m;
        sequence.Append(Engine::Tweens::Move(t, {to.x, to.y, 0.0f}, 0.7f * m).SetEase(Engine::Ease::InBack));
        sequence.Join(
            Engine::Tweens::Rotate(t, Engine::Vector3::zero(), 0.7f * m, Engine::RotateMode::Beyond360)
                .SetEase(Engine::Ease::Linear));
        // This shrink overlaps the end of the flight and sets the total length: at multiplier 1 it
        // starts at 0.3 + 0.65 = 0.95 s and lasts 0.2 s, ending at 1.15 s. FlightSeconds must be
        // kept equal to that sum, since the unseen arrivals wait by it.
        sequence.Insert(phase2 + 0.65f * m, Engine::Tweens::Scale(t, 0.0f, 0.2f * m));

        // The icon may be destroyed while in flight. The reference then reads null, the return to
        // the pool is skipped, and the arrival is still reported.
        Engine::Ref<Engine::Transform> ref(&t);
        sequence.SetDelay(delay).SetTarget(&t).OnComplete([ref, prefab, layer, scale, arrive] {
            if (Engine::Transform* v = ref.Get()) {
                // Parked first: the pool's holder takes it back keeping its world size, which would
                // undo a scale restored under the canvas.
                PoolManager::Return(prefab, &v->gameObject());
                v->SetLocalScale(scale);
                v->gameObject().SetLayer(layer);
            }
            arrive();
        });
    }
}
