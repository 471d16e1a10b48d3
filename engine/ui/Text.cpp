/*
 * Turns tagged text into runs and lays them out on demand, caching each stage. SetText invalidates
 * the parse and raises a version; the layout and preferred-size getters compare a key of their
 * inputs, including that version, and recompute on a mismatch. Public fields can therefore be
 * changed directly without a setter.
 */
#include "engine/ui/Text.h"

#include <cmath>
#include <limits>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMetrics.h"

namespace Engine {

void Text::RegisterFields(TypeBinding<Text>& b) {
    auto base = b.As<Graphic>();
    Graphic::RegisterFields(base);
    b.Field("text", [](Text& t, const nlohmann::json& v, LoadContext& ctx) {
         std::string s;
         ReadField(v, s, ctx);
         t.SetText(s);
     })
        .Field("alpha", [](Text& t, const nlohmann::json& v, LoadContext& ctx) {
            float a = 1.0f;
            ReadField(v, a, ctx);
            t.SetAlpha(a);
        })
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("bold", &Text::bold)
        .Field("characterSpacing", &Text::characterSpacing)
        .Field("alignment", &Text::alignment)
        .Field("enableWordWrapping", &Text::enableWordWrapping)
        .Field("enableAutoSizing", &Text::enableAutoSizing)
        .Field("fontSizeMin", &Text::fontSizeMin)
        .Field("fontSizeMax", &Text::fontSizeMax);
}

// Equal text returns early and keeps the caches. The version stands for the text in the keys,
// which saves comparing whole strings.
void Text::SetText(const std::string& value) {
    if (value == _text) return;
    _text = value;
    _parsed = false;
    ++_version;
    if (_live) SetLayoutDirty();
}

void Text::Parse() const {
    // fontSize matters as well as the text, because tagged sizes are stored as factors of it.
    if (_parsed && _parsedSize == fontSize) return;
    _parse = RichText::Parse(_text, fontSize);
    _parsed = true;
    _parsedSize = fontSize;
}

const std::string& Text::parsedText() const {
    Parse();
    return _parse.parsedText;
}

const std::vector<TextRun>& Text::runs() const {
    Parse();
    return _parse.runs;
}

TextStyle Text::Style(float size) const { return {font, size, characterSpacing, bold}; }

// Holds what line breaking and measuring depend on here. Alignment is left out, so changing it
// doesn't cause a new layout.
Text::Key Text::MakeKey() const {
    Vector2 size = rectTransform().size();
    return {size.x, size.y, fontSize, characterSpacing, fontSizeMin, fontSizeMax, bold, enableWordWrapping,
            enableAutoSizing, font, _version};
}

const TextLayoutResult& Text::layout() const {
    Key key = MakeKey();
    if (key == _layoutKey) return _layout;
    _layoutKey = key;
    const auto& r = runs();
    const TextMetrics& metrics = TextMetrics::Current();
    const float wrapWidth = enableWordWrapping ? key.width : std::numeric_limits<float>::infinity();
    if (!enableAutoSizing) {
        _layout = TextLayout::Lay(r, Style(fontSize), wrapWidth, metrics);
        return _layout;
    }
    // Absorbs rounding, so text that exactly fits isn't pushed down a size.
    const float slack = 1e-3f;
    int largest = static_cast<int>(std::floor(fontSizeMax));
    int smallest = static_cast<int>(std::ceil(fontSizeMin));
    // Tries whole sizes downwards and keeps the first that fits: limits of 10.2 and 24.5 try 24
    // down to 11. Each try is a full layout, so a wide range costs more.
    for (int s = largest; s >= smallest; --s) {
        _layout = TextLayout::Lay(r, Style(static_cast<float>(s)), wrapWidth, metrics);
        if (_layout.width <= key.width + slack && _layout.height <= key.height + slack) return _layout;
    }
    // Nothing fitted, or the range held no whole size: use the smallest, at least 1, even if it
    // overflows.
    _layout = TextLayout::Lay(r, Style(static_cast<float>(std::max(smallest, 1))), wrapWidth, metrics);
    return _layout;
}

float Text::preferredWidth() const {
    Key key = MakeKey();
    // The unwrapped width doesn't depend on the rectangle, so zeroing its size in the key keeps
    // the cache valid across resizes.
    key.width = key.height = 0.0f;
    if (key == _preferredWidthKey) return _preferredWidth;
    _preferredWidthKey = key;
    _preferredWidth =
        TextLayout::Lay(runs(), Style(fontSize), std::numeric_limits<float>::infinity(), TextMetrics::Current()).width;
    return _preferredWidth;
}

float Text::preferredHeight() const {
    Key key = MakeKey();
    key.height = 0.0f;
    // Width affects the height through wrapping alone; without it, a resize can reuse the cached
    // value. The measure uses fontSize even when auto-sizing is on.
    if (!enableWordWrapping) key.width = 0.0f;
    if (key == _preferredHeightKey) return _preferredHeight;
    _preferredHeightKey = key;
    float width = enableWordWrapping ? key.width : std::numeric_limits<float>::infinity();
    _preferredHeight = TextLayout::Lay(runs(), Style(fontSize), width, TextMetrics::Current()).height;
    return _preferredHeight;
}

}  // namespace Engine
