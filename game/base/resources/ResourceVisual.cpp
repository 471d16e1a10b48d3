/*
 * Makes display models for resource types and carries them in arcs between points. GetVisual takes
 * a model from the pool or instantiates one, and SpawnAndFly passes it on to JumpTo; JumpToMoving
 * instead chases a target that may move during the flight. Both jumps use BeginJump for the
 * starting pose, the pop and the spin, and then play the spawn sound. On landing the caller's
 * callback runs first and the internal one second, which is where SpawnAndFly parks its pooled
 * copies.
 */
#include "game/base/resources/ResourceVisual.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "engine/time/Tweens.h"
#include "game/base/resources/BaseLookups.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/core/PoolManager.h"
#include "game/presentation/sound/Sounds.h"

namespace {

void PlaySpawnSound(Engine::Vector3 at) {
    if (const Sounds* sounds = BaseLookups::SoundRegistry())
        BaseLookups::Play3D(sounds->spawnResourceToConsume, at);
}

} // namespace

void ResourceVisual::RegisterFields(Engine::TypeBinding<ResourceVisual>& b) {
    b.Field("lootType", &ResourceVisual::lootType);
}

Engine::Transform* ResourceVisual::GetVisual(Resource::Type type, bool pooled, Engine::TemplateRef& prefab) {
    const GameResourcesData* central = BaseLookups::CentralData();
    // Handed back through the parameter because a pooled copy can only be returned together with
    // the template it was spawned from.
    prefab = central ? central->GetResourceVisual(type) : nullptr;
    if (!prefab) return nullptr;
    Engine::GameObject* copy = pooled ? PoolManager::Spawn<Engine::GameObject>(prefab)
                                      : Engine::World::Current().Instantiate(*prefab);
    if (!copy) {
        Engine::Log::Warning("ResourceVisual", "Cannot make the display of resource type " +
                                                   std::to_string(static_cast<int>(type)) + " from \"" +
                                                   prefab->id() + "\"; skipped.");
        return nullptr;
    }
    return &copy->transform();
}

Engine::Transform* ResourceVisual::SpawnAndFly(Resource::Type type, Engine::Vector3 jumpFrom,
                                               Engine::Vector3 jumpTo, bool randomiseRot, bool randomisePos,
                                               float delay, bool pooled, OnComplete onComplete) {
    Engine::TemplateRef prefab;
    Engine::Transform* visual = GetVisual(type, pooled, prefab);
    if (!visual) return nullptr;
    // Stays empty for an unpooled model, and JumpTo then skips it; such a model remains after
    // landing unless onComplete deals with it.
    std::function<void()> park;
    if (pooled) {
        // Parking happens at the end of the flight, long after this scope is gone, so the lambda
        // keeps its own template reference and a Ref to the copy.
        Engine::Ref<Engine::GameObject> copy(&visual->gameObject());
        park = [prefab, copy] { PoolManager::ReturnObjectToPool(prefab, copy.Get(), 0.0f); };
    }
    JumpTo(visual, jumpFrom, jumpTo, randomiseRot, randomisePos, delay, 1.0f, std::move(onComplete),
           std::move(park));
    return visual;
}

void ResourceVisual::BeginJump(Engine::Transform& visual, Engine::Vector3 from, bool randomiseRot, float d) {
    // Set before the scale tween so that the pop grows from 0.2, whatever scale a reused copy was
    // left with.
    visual.SetLocalScale(Engine::Vector3::one() * 0.2f);
    visual.SetPosition(from);
    if (randomiseRot) visual.SetRotation(Engine::Random::rotation());
    // Neither this tween nor the spin gets the caller's delay: both start at once, and only the
    // jump itself waits.
    Engine::Tweens::Scale(visual, 1.0f, 0.3f * d).SetEase(Engine::Ease::InOutSine);
    Engine::Tweens::Rotate(visual, Engine::Vector3(360.0f, 0.0f, 360.0f), 0.8f * d,
                           Engine::RotateMode::Beyond360)
        .SetRelative();
}

void ResourceVisual::JumpTo(Engine::Transform* visual, Engine::Vector3 from, Engine::Vector3 to,
                            bool randomiseRot, bool randomisePos, float delay, float speed,
                            OnComplete onComplete, std::function<void()> onCompleteInternal) {
    if (!visual) return;
    if (randomisePos) {
        // The start shifts by up to 0.3 along x only. The landing point moves by up to one unit on
        // the ground plane; clearing y keeps its height.
        from.x += Engine::Random::Range(-0.3f, 0.3f);
        Engine::Vector3 offset = Engine::Random::insideUnitSphere();
        offset.y = 0.0f;
        to = to + offset;
    }
    // `speed` must be above zero, as it divides every duration: 2 gives d = 0.5, so the pop takes
    // 0.15 seconds and the jump 0.4.
    const float d = 1.0f / speed;
    BeginJump(*visual, from, randomiseRot, d);
    Engine::Ref<Engine::Transform> self(visual);
    // The random factor puts the jump height between 1.8 and 3, so models sent together do not all
    // trace the same arc.
    Engine::Tweens::Jump(*visual, to, 3.0f * Engine::Random::Range(0.6f, 1.0f), 1, 0.8f * d)
        .SetEase(Engine::Ease::Linear)
        .SetDelay(delay)
        .OnComplete([self, onComplete, onCompleteInternal] {
            // The caller gets the model before it is parked; in the other order it would be handed
            // an object already back in the pool.
            if (onComplete) onComplete(self.Get());
            if (onCompleteInternal) onCompleteInternal();
        });
    PlaySpawnSound(from);
}

void ResourceVisual::JumpToMoving(Engine::Transform* visual, Engine::Vector3 from, Engine::Transform* target,
                                  bool randomiseRot, bool randomisePos, float delay, float speed,
                                  OnComplete onComplete, std::function<void()> onCompleteInternal) {
    if (!visual) return;
    if (randomisePos) from.x += Engine::Random::Range(-0.3f, 0.3f);
    // Durations scale as in JumpTo, so `speed` must be above zero here too.
    const float d = 1.0f / speed;
    BeginJump(*visual, from, randomiseRot, d);
    const float height = 3.0f * Engine::Random::Range(0.6f, 1.0f);
    Engine::Ref<Engine::Transform> self(visual);
    Engine::Ref<Engine::Transform> goal(target);
    // One linear value drives both the rise and fall and the horizontal chase of the moving target.
    Engine::Tweens::Value(0.0f, 1.0f, 0.8f * d,
                          [self, goal, from, height](float v) {
                              Engine::Transform* t = self.Get();
                              if (!t) return;
                              Engine::Vector3 p = t->position();
                              if (goal) {
                                  const Engine::Vector3 end = goal->position();
                                  p.x = from.x + (end.x - from.x) * v;
                                  p.z = from.z + (end.z - from.z) * v;
                              }
                              // Climbs evenly to `height` at the halfway point and sinks back to
                              // from.y: with a height of 2, v = 0.25 adds 1, 0.5 adds 2 and 0.75
                              // adds 1. The target's own height is not used.
                              p.y = from.y + height * (v < 0.5f ? v / 0.5f : (1.0f - v) / 0.5f);
                              t->SetPosition(p);
                          })
        .SetEase(Engine::Ease::Linear)
        .SetDelay(delay)
        .SetTarget(visual)
        .OnComplete([self, onComplete, onCompleteInternal] {
            if (onComplete) onComplete(self.Get());
            if (onCompleteInternal) onCompleteInternal();
        });
    PlaySpawnSound(from);
}
