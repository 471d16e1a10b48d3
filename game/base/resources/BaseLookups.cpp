/*
 * Static look-ups that go through the global service pointers on each call and cache nothing, so a
 * result may be null and callers test it before use. The sound and effect helpers do nothing when
 * handed an unset reference.
 */
#include "game/base/resources/BaseLookups.h"

#include "engine/core/Log.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/core/PoolManager.h"
#include "game/foundation/core/PoolableVFX.h"
#include "game/foundation/core/The.h"
#include "game/presentation/sound/Sounds.h"

const GameResourcesData* BaseLookups::CentralData() {
    return The::Resources ? The::Resources->database.get() : nullptr;
}

const Sounds* BaseLookups::SoundRegistry() {
    // The global registry wins when set; the one held by the resources is the fallback, and null
    // means neither is there.
    if (The::Sounds) return The::Sounds.get();
    if (The::Resources) return The::Resources->sfx.get();
    return nullptr;
}

void BaseLookups::Play3D(const Engine::AssetRef<SoundEffect>& sound, Engine::Vector3 position) {
    if (sound) sound->Play3D(position, 1.0f);
}

void BaseLookups::SpawnEffect(const Engine::TemplateRef& effect, Engine::Vector3 position,
                              const std::string& what) {
    if (!effect) return;
    PoolableVFX* copy = PoolManager::Spawn<PoolableVFX>(effect);
    if (!copy) {
        Engine::Log::Warning("Pool", "Cannot spawn " + what + " from template \"" + effect->id() +
                                         "\": it has no PoolableVFX; skipped.");
        return;
    }
    copy->Init(effect);
    copy->transform().SetPosition(position);
}
