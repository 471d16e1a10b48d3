#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

namespace Engine {

template <class T> class TypeBinding;

// Rich text in its rect (a world-space label when it has no canvas). Sizes come from the current
// TextMetrics. Auto-size takes the largest whole size from fontSizeMax down to fontSizeMin that fits
// the rect. After changing a field other than the text, call SetLayoutDirty when it sits in a layout.
class Text : public Graphic {
public:
    std::string font;
    float fontSize = 36.0f;
    bool bold = false;
    float characterSpacing = 0.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool enableWordWrapping = true;
    bool enableAutoSizing = false;
    float fontSizeMin = 18.0f;
    float fontSizeMax = 72.0f;

    static void RegisterFields(TypeBinding<Text>& b);

    const std::string& text() const { return _text; }
    void SetText(const std::string& value);
    // Tags out, one U+FFFC per sprite shown.
    const std::string& parsedText() const;
    const std::vector<TextRun>& runs() const;

    // Laid out in the current rect (wrapped at its width, auto-sized when asked).
    const TextLayoutResult& layout() const;
    // The size in force: fontSize, or the auto-size result.
    float renderedFontSize() const { return layout().fontSize; }
    // Unwrapped width, and height when wrapped at the rect's width, at fontSize.
    float preferredWidth() const;
    float preferredHeight() const;

private:
    void Parse() const;
    TextStyle Style(float size) const;

    std::string _text;
    mutable bool _parsed = false;
    mutable float _parsedSize = 0.0f;
    mutable RichTextParse _parse;
    struct Key {
        float width = -1, height = -1, fontSize = 0, spacing = 0, min = 0, max = 0;
        bool bold = false, wrap = false, autoSize = false;
        std::string font;
        uint64_t version = 0;
        bool operator==(const Key&) const = default;
    };
    Key MakeKey() const;
    uint64_t _version = 1;
    mutable Key _layoutKey;
    mutable TextLayoutResult _layout;
    // Preferred sizes, measured at fontSize: width unwrapped, height at the width it was asked for.
    mutable Key _preferredWidthKey;
    mutable float _preferredWidth = 0.0f;
    mutable Key _preferredHeightKey;
    mutable float _preferredHeight = 0.0f;
};

}  // namespace Engine
