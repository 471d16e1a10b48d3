#pragma once

#include <memory>
#include <string>

#include "engine/ui/TextMetrics.h"

namespace Engine {

// The two faces text is drawn in (regular and bold). Opening them needs the font library started;
// a face that does not open leaves `ok()` false and text shows as boxes.
class Fonts {
public:
    static std::shared_ptr<Fonts> Open(const std::string& regularPath, const std::string& boldPath);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    bool ok() const { return _regular && _bold; }
    // The font library's face at a pixel size (TTF_Font*), or null.
    void* Face(bool bold, int pixelSize) const;

    // Where the faces are looked for: Debian's DejaVu folder.
    static std::string DefaultRegularPath();
    static std::string DefaultBoldPath();

private:
    Fonts() = default;
    void* _regular = nullptr;
    void* _bold = nullptr;
    mutable int _regularSize = 0;
    mutable int _boldSize = 0;
};

// Text sizes measured in the window's fonts; what the toolkit lays out with once a window is open.
class FontTextMetrics : public TextMetrics {
public:
    explicit FontTextMetrics(std::shared_ptr<Fonts> fonts);
    float CharacterAdvance(char32_t c, const std::string& font, float size, bool bold,
                           float characterSpacing) const override;
    float SpriteAdvance(float size) const override;
    float LineHeight(const std::string& font, float size) const override;

private:
    std::shared_ptr<Fonts> _fonts;
    mutable float _advance[2][128] = {};
    mutable bool _measured[2][128] = {};
    mutable float _lineHeight = 0.0f;
};

}  // namespace Engine
