/*
 * Describes the base's animals as plain data: one template shared by the kinds, and for each kind
 * its resources, sounds, times and own templates.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/FieldTraits.h"
#include "engine/scene/Template.h"
#include "game/ai/AIAnimal.h"
#include "game/base/resources/Resource.h"
#include "game/presentation/sound/SoundEffect.h"

// One kind's entry; both times are 3 unless the data sets them.
struct AnimalData {
    std::string icon;
    std::string speak;
    std::vector<Resource> resources;
    float respawnTime = 3.0f;
    float timeToIdle = 3.0f;
    Engine::AssetRef<SoundEffect> scaredVoice;
    Engine::AssetRef<SoundEffect> pickedVoice;
    Engine::TemplateRef onStoreFX;
    Engine::TemplateRef visualPrefab;
};

// The base animals: the common template and each kind's data.
struct AnimalDatabase {
    Engine::TemplateRef animalPrefab;
    std::map<AIAnimal::Type, AnimalData> data;
};
