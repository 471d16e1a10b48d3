#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/core/Color.h"

namespace Engine {

// How a named sprite shows without pixels: a colour, an optional glyph drawn over it and whether it
// is a disc (blob shadows).
struct SpriteLook {
    Color color = Color::white();
    std::string glyph;
    bool disc = false;
};

// The window's stand-ins for textures and sprites, from content/render/textures.json
// ({"textures": {"name": [r, g, b, a]}}) and content/render/sprites.json
// ({"sprites": {"name": {"color": [r, g, b, a], "glyph": "x", "disc": true}}}, a name ending in "*"
// standing for every sprite it begins).
class RenderLooks {
public:
    // Missing files leave the tables empty; a malformed one logs one error and is left out.
    static RenderLooks Load(const std::string& contentDir);

    std::optional<Color> TextureColor(const std::string& texture) const;
    // The exact name first, then the longest matching prefix; white for an unknown sprite.
    SpriteLook Sprite(const std::string& sprite) const;

    std::map<std::string, Color> textures;
    std::map<std::string, SpriteLook> sprites;
    std::map<std::string, SpriteLook> prefixes;
};

}  // namespace Engine
