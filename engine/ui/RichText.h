#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace Engine {

// One stretch of text with the same look, a line break, or an inline sprite. Sizes and vertical
// offsets are factors of the text's font size, so auto-sizing scales tagged sizes too.
struct TextRun {
    enum class Kind { Text, LineBreak, Sprite };
    Kind kind = Kind::Text;
    std::string text;  // UTF-8
    float sizeScale = 1.0f;
    float voffsetScale = 0.0f;
    bool bold = false;
    bool hasColor = false;
    Color color;
    std::string atlas;
    std::string sprite;
};

struct RichTextParse {
    std::vector<TextRun> runs;
    // The visible text: tags out, "\n" for <br>, one U+FFFC per shown sprite.
    std::string parsedText;
};

// Reads <size=N>, <color=name|#hex>, <b>, <br>, <voffset=N>, their closing tags and
// <sprite="Atlas" name="X">. A malformed or unknown tag shows literally; a sprite of an unknown atlas
// or name is left out with one warning per name.
class RichText {
public:
    static RichTextParse Parse(const std::string& text, float fontSize);
    // The object replacement character that stands for a sprite in parsed text.
    static constexpr const char* SpriteMark = "\xEF\xBF\xBC";
};

}  // namespace Engine
