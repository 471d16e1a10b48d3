#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTraits.h"
#include "game/base/resources/Resource.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/presentation/sound/Sounds.h"

// The scene's carrier of the central game data, the sound registry and the keyword colours.
class GameResources : public Engine::Component {
public:
    // Rich-text atlas of the resource icons, and where the text renderer keeps its atlases.
    static inline const std::string RESOURCES_ATLAS = "Resources_Atlas";
    static inline const std::string SPRITE_ATLAS_FOLDER = "sprite_atlases/";
    // Atlas sprite names start with a prefix of this many characters before the resource name.
    static constexpr size_t ICON_PREFIX_LENGTH = 14;

    Engine::AssetRef<Sounds> sfx;
    // Keyword colours in authored order: [["keyword", "#RRGGBB"], ...].
    std::vector<std::pair<std::string, Engine::Color>> textToColor;
    Engine::AssetRef<GameResourcesData> database;

    static void RegisterFields(Engine::TypeBinding<GameResources>& b);

    void Awake() override;

    // The atlas sprite name of a resource's icon, or the empty string.
    static std::string GetResourceIconName(Resource::Type type);

    static void ResetForTests();

private:
    static std::map<Resource::Type, std::string> _resourceMap;
};
