/*
 * Opens two font faces with SDL_ttf and turns their glyph metrics into layout sizes. Fonts holds
 * the faces and remembers the size each is set to; FontTextMetrics asks it for a face at the
 * measuring size, caches what it reads and scales the numbers to the size wanted.
 */
#include "engine/window/Fonts.h"

#include <SDL_ttf.h>

namespace Engine {

namespace {
// Advances are measured once at this size and scaled: glyph outlines scale linearly.
constexpr int kMeasureSize = 64;
}  // namespace

std::shared_ptr<Fonts> Fonts::Open(const std::string& regularPath, const std::string& boldPath) {
    std::shared_ptr<Fonts> fonts(new Fonts());
    fonts->_regular = TTF_OpenFont(regularPath.c_str(), kMeasureSize);
    fonts->_bold = TTF_OpenFont(boldPath.c_str(), kMeasureSize);
    fonts->_regularSize = fonts->_boldSize = kMeasureSize;
    return fonts;
}

Fonts::~Fonts() {
    if (_regular) TTF_CloseFont(static_cast<TTF_Font*>(_regular));
    if (_bold) TTF_CloseFont(static_cast<TTF_Font*>(_bold));
}

// A face is one object resized in place, so asking for the same weight at another size also
// changes the pointer handed out earlier. The size is recorded only after the switch succeeds, so
// a failed one is tried again.
void* Fonts::Face(bool bold, int pixelSize) const {
    void* face = bold ? _bold : _regular;
    if (!face) return nullptr;
    int& current = bold ? _boldSize : _regularSize;
    if (current != pixelSize) {
        if (TTF_SetFontSize(static_cast<TTF_Font*>(face), pixelSize) != 0) return nullptr;
        current = pixelSize;
    }
    return face;
}

std::string Fonts::DefaultRegularPath() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::string Fonts::DefaultBoldPath() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

FontTextMetrics::FontTextMetrics(std::shared_ptr<Fonts> fonts) : _fonts(std::move(fonts)) {}

float FontTextMetrics::CharacterAdvance(char32_t c, const std::string&, float size, bool bold,
                                        float characterSpacing) const {
    float scale = size / static_cast<float>(kMeasureSize);
    // Spacing is a percentage of the text size: at size 32, spacing 5 adds 1.6, and a glyph 40
    // wide at size 64 gives 40 * 0.5 + 1.6 = 21.6.
    float spacing = size * characterSpacing / 100.0f;
    int b = bold ? 1 : 0;
    if (c < 128 && _measured[b][c]) return _advance[b][c] * scale + spacing;
    float advance = 0.5f * kMeasureSize;
    if (auto* face = static_cast<TTF_Font*>(_fonts->Face(bold, kMeasureSize))) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        if (TTF_GlyphMetrics32(face, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &adv) == 0) {
            advance = static_cast<float>(adv);
        }
    }
    // Codes from 128 up have no slot and are measured on each call. A fallback advance is kept as
    // well, so a glyph that failed is not asked for again.
    if (c < 128) {
        _advance[b][c] = advance;
        _measured[b][c] = true;
    }
    return advance * scale + spacing;
}

float FontTextMetrics::SpriteAdvance(float size) const {
    return size;
}

float FontTextMetrics::LineHeight(const std::string&, float size) const {
    if (_lineHeight == 0.0f) {
        auto* face = static_cast<TTF_Font*>(_fonts->Face(false, kMeasureSize));
        _lineHeight = face ? static_cast<float>(TTF_FontLineSkip(face)) : 1.2f * kMeasureSize;
    }
    return _lineHeight * size / static_cast<float>(kMeasureSize);
}

}  // namespace Engine
