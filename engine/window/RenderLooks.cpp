/*
 * Loads the colours and sprite looks that stand for textures and sprites, and answers lookups by
 * name. Load reads the two JSON files independently, so trouble in one leaves the other's tables
 * intact. TextureColor gives no value for an unknown name, while Sprite falls back to a default
 * look.
 */
#include "engine/window/RenderLooks.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Engine {

namespace {
Color ReadColor(const nlohmann::json& v) {
    if (!v.is_array() || v.size() < 3 || v.size() > 4) throw std::runtime_error("a colour is [r, g, b] or [r, g, b, a]");
    Color c(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f);
    return c;
}

// No value means the file did not open. Text that is not JSON throws instead, and Load's catch
// turns that into a log line.
std::optional<nlohmann::json> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}
}  // namespace

RenderLooks RenderLooks::Load(const std::string& contentDir) {
    RenderLooks looks;
    std::string texturesPath = contentDir + "/render/textures.json";
    try {
        if (auto j = ReadFile(texturesPath)) {
            for (auto& [name, value] : j->at("textures").items()) looks.textures[name] = ReadColor(value);
        }
    } catch (const std::exception& e) {
        // Entries read before the bad one are dropped too, so the table is either whole or empty.
        looks.textures.clear();
        Log::Error("Window", texturesPath + ": " + e.what());
    }
    std::string spritesPath = contentDir + "/render/sprites.json";
    try {
        if (auto j = ReadFile(spritesPath)) {
            for (auto& [name, value] : j->at("sprites").items()) {
                SpriteLook look;
                if (value.contains("color")) look.color = ReadColor(value.at("color"));
                look.glyph = value.value("glyph", std::string());
                look.disc = value.value("disc", false);
                // A lone star leaves the empty prefix, which begins every name and so covers
                // whatever nothing else matches.
                if (!name.empty() && name.back() == '*') {
                    looks.prefixes[name.substr(0, name.size() - 1)] = look;
                } else {
                    looks.sprites[name] = look;
                }
            }
        }
    } catch (const std::exception& e) {
        looks.sprites.clear();
        looks.prefixes.clear();
        Log::Error("Window", spritesPath + ": " + e.what());
    }
    return looks;
}

std::optional<Color> RenderLooks::TextureColor(const std::string& texture) const {
    auto it = textures.find(texture);
    if (it == textures.end()) return std::nullopt;
    return it->second;
}

SpriteLook RenderLooks::Sprite(const std::string& sprite) const {
    if (auto it = sprites.find(sprite); it != sprites.end()) return it->second;
    const SpriteLook* best = nullptr;
    size_t bestLength = 0;
    for (const auto& [prefix, look] : prefixes) {
        // With prefixes "ui_" and "ui_icon", "ui_icon_a" takes the second, 7 characters against 3.
        // The !best test lets the empty prefix in, as its length of 0 is not above bestLength.
        if (sprite.rfind(prefix, 0) == 0 && (!best || prefix.size() > bestLength)) {
            best = &look;
            bestLength = prefix.size();
        }
    }
    return best ? *best : SpriteLook{};
}

}  // namespace Engine
