#pragma once

#include <string>
#include <vector>

#include "engine/ui/RichText.h"

namespace Engine {

class TextMetrics;

// A piece of one line as the window backend will draw it: x from the line's start, in rect units.
struct PlacedRun {
    const TextRun* run = nullptr;
    std::string text;  // the characters of a text run on this line; empty for a sprite
    float x = 0.0f;
    float width = 0.0f;
    float size = 0.0f;
};

struct TextLine {
    std::vector<PlacedRun> runs;
    float width = 0.0f;
    float height = 0.0f;
};

struct TextLayoutResult {
    std::vector<TextLine> lines;
    float width = 0.0f;
    float height = 0.0f;
    float fontSize = 0.0f;
};

struct TextStyle {
    std::string font;
    float fontSize = 36.0f;
    float characterSpacing = 0.0f;
    bool bold = false;
};

// Breaks runs into lines, wrapping at spaces (or inside a word too long for a line) when maxWidth is
// finite. The runs must outlive the result.
class TextLayout {
public:
    static TextLayoutResult Lay(const std::vector<TextRun>& runs, const TextStyle& style, float maxWidth,
                                const TextMetrics& metrics);
};

}  // namespace Engine
