#pragma once

#include <memory>
#include <string>

namespace Engine {

// How big text is. The window backend installs one that measures its fonts; headless runs and tests
// use FixedTextMetrics, so layout does not depend on a font file.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual float CharacterAdvance(char32_t c, const std::string& font, float size, bool bold,
                                   float characterSpacing) const = 0;
    virtual float SpriteAdvance(float size) const = 0;
    virtual float LineHeight(const std::string& font, float size) const = 0;

    static const TextMetrics& Current();
    // Null restores the fixed metrics.
    static void SetCurrent(std::shared_ptr<TextMetrics> metrics);
    static void ResetForTests();
};

// A character advances size x (0.5 + spacing / 100), a sprite 1 x size; lines are 1.2 x size.
class FixedTextMetrics : public TextMetrics {
public:
    float CharacterAdvance(char32_t c, const std::string& font, float size, bool bold,
                           float characterSpacing) const override;
    float SpriteAdvance(float size) const override;
    float LineHeight(const std::string& font, float size) const override;
};

}  // namespace Engine
