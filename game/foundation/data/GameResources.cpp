/*
 * Binds the component's authored fields, publishes the component through The::Resources when it
 * awakes and gives the icon atlas's sprites to the text renderer. Icon names come from a static
 * map, built from the same atlas on the first request and shared by every caller. That lookup
 * works without a GameResources instance, but it needs a current world whose store has the atlas.
 * Because the map is static it outlives scenes, until ResetForTests empties it.
 */
#include "game/foundation/data/GameResources.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/scene/AssetStore.h"
#include "engine/scene/World.h"
#include "engine/ui/SpriteAtlases.h"
#include "game/foundation/core/Extensions.h"
#include "game/foundation/data/SpriteAtlas.h"
#include "game/foundation/core/The.h"

// Being empty doubles as the "not built yet" mark. While no atlas is found the map stays empty, so
// each later request tries again.
std::map<Resource::Type, std::string> GameResources::_resourceMap;

namespace {

struct NamedType {
    Resource::Type type;
    const char* name;
};

// A type missing from this table never gets an icon name, even when the atlas has a sprite for it.
// The spelling must match the sprite names after SplitPascalCase has run.
constexpr NamedType kResourceTypes[] = {
    {Resource::Type::Unset, "Unset"},       {Resource::Type::Bone, "Bone"},
    {Resource::Type::Gold, "Gold"},         {Resource::Type::Wood, "Wood"},
    {Resource::Type::Stone, "Stone"},       {Resource::Type::Pumpkin, "Pumpkin"},
    {Resource::Type::Mushroom, "Mushroom"}, {Resource::Type::Flames, "Flames"},
    {Resource::Type::Roast, "Roast"},       {Resource::Type::Chicken, "Chicken"},
    {Resource::Type::Pig, "Pig"},           {Resource::Type::Sheep, "Sheep"}};


// The lambda takes unsigned char because std::tolower is undefined for negative values other than
// EOF, which a plain char can hold.
std::string ToLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

void GameResources::RegisterFields(Engine::TypeBinding<GameResources>& b) {
    b.Field("sfx", &GameResources::sfx);
    b.Field("database", &GameResources::database);
    b.Field("textToColor", [](GameResources& self, const nlohmann::json& v, Engine::LoadContext& ctx) {
        if (!v.is_array()) ctx.Fail("expected an array of [\"keyword\", colour] pairs");
        // Reading the field replaces the list instead of adding to it. The authored order is kept
        // because GameUtils::Stylize applies the keywords one after another.
        self.textToColor.clear();
        for (size_t i = 0; i < v.size(); ++i) {
            Engine::LoadContext::Scope scope(ctx, i);
            if (!v[i].is_array() || v[i].size() != 2) ctx.Fail("expected a [\"keyword\", colour] pair");
            std::string keyword;
            Engine::Color color;
            Engine::ReadField(v[i][0], keyword, ctx);
            Engine::ReadField(v[i][1], color, ctx);
            self.textToColor.emplace_back(std::move(keyword), color);
        }
    });
}

// The resource icons show inside texts, so the text renderer learns the atlas's sprites here.
void GameResources::Awake() {
    // From here on GameUtils::Stylize and GetBuildingNameByType can find the colours and the
    // database; before that they use their fallbacks.
    The::Resources.Reset(this);
    // The store is asked for the lower-case name, "sprite_atlases/resources_atlas", while the
    // renderer gets the name in its original case, which is how GameUtils::ToIconText writes it in
    // its tag. A missing atlas is skipped silently.
    if (auto atlas = world().assets().TryGet<SpriteAtlas>(SPRITE_ATLAS_FOLDER + ToLower(RESOURCES_ATLAS)))
        Engine::SpriteAtlases::Register(RESOURCES_ATLAS, atlas->sprites);
}

std::string GameResources::GetResourceIconName(Resource::Type type) {
    if (_resourceMap.empty()) {
        Engine::World* world = Engine::World::CurrentOrNull();
        std::shared_ptr<const SpriteAtlas> atlas;
        if (world)
            atlas = world->assets().TryGet<SpriteAtlas>(SPRITE_ATLAS_FOLDER + ToLower(RESOURCES_ATLAS));
        if (atlas) {
            for (const std::string& sprite : atlas->sprites) {
                // A shorter name would make substr throw std::out_of_range below.
                if (sprite.size() < ICON_PREFIX_LENGTH) {
                    Engine::Log::Warning("GameResources", "Sprite name \"" + sprite + "\" of " +
                                                              RESOURCES_ATLAS +
                                                              " is shorter than its prefix; skipped");
                    continue;
                }
                // An 18-character sprite name, for example, leaves its last 4 characters as the
                // resource name.
                const std::string resourceName = sprite.substr(ICON_PREFIX_LENGTH);
                for (const NamedType& named : kResourceTypes) {
                    // When two sprites match the same type, the later one in the atlas wins.
                    if (resourceName == Extensions::SplitPascalCase(named.name, '_')) _resourceMap[named.type] = sprite;
                }
            }
        }
    }
    // Uses find because operator[] would insert an empty entry for an unknown type, and a map that
    // is no longer empty is never built.
    auto it = _resourceMap.find(type);
    return it == _resourceMap.end() ? std::string() : it->second;
}

// The next GetResourceIconName call builds the map again from the atlas of the world that is
// current then.
void GameResources::ResetForTests() {
    _resourceMap.clear();
}
