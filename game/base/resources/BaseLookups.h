#pragma once

#include <string>

#include "engine/core/Vector.h"
#include "engine/scene/FieldTraits.h"
#include "engine/scene/Template.h"

struct GameResourcesData;
struct Sounds;
struct SoundEffect;

// The scene's central data and sound registry as the resource objects use them; every look-up
// tolerates a scene without them.
class BaseLookups {
public:
    static const GameResourcesData* CentralData();
    static const Sounds* SoundRegistry();
    static void Play3D(const Engine::AssetRef<SoundEffect>& sound, Engine::Vector3 position);
    // A pooled copy of a self-returning effect at `position`; a template that cannot be spawned is
    // skipped with a warning naming `what`.
    static void SpawnEffect(const Engine::TemplateRef& effect, Engine::Vector3 position,
                            const std::string& what);
};
