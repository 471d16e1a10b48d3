/*
 * Splits marked-up text into runs of one style each, with line breaks and sprites as runs of their
 * own, and builds the plain text beside them. Run walks the string once and hands each bracketed
 * piece to Tag, which changes the style stacks that Style copies into the next run. A tag that Tag
 * refuses stays in the text as written. Sizes and offsets are kept as multiples of the font size.
 */
#include "engine/ui/RichText.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/core/Log.h"
#include "engine/ui/SpriteAtlases.h"

namespace Engine {

namespace {

// Takes a finite number with nothing or px behind it: "24" and "24px" pass, "24em" and "inf" do
// not.
std::optional<float> ParseNumber(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    std::string rest(end);
    if (end == s.c_str() || (!rest.empty() && rest != "px")) return std::nullopt;
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

std::string Unquote(const std::string& s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
    return s;
}

std::optional<Color> ParseColor(const std::string& raw) {
    std::string v = Unquote(raw);
    static const std::pair<const char*, Color> names[] = {
        {"black", Color::black()},          {"blue", Color::blue()},
        {"green", Color::green()},          {"orange", Color(1.0f, 0.5f, 0.0f)},
        {"purple", Color(0.63f, 0.13f, 0.94f)}, {"red", Color::red()},
        {"white", Color::white()},          {"yellow", Color(1.0f, 1.0f, 0.0f)},
    };
    // Names must match exactly, so "Red" is no colour; everything else needs a leading #.
    for (auto& [name, c] : names)
        if (v == name) return c;
    Color c;
    if (!v.empty() && v[0] == '#' && Color::TryParseHtml(v, c)) return c;
    return std::nullopt;
}

// <sprite="Atlas" name="X">: the tag body after "sprite=".
bool ParseSprite(const std::string& body, std::string& atlas, std::string& sprite) {
    if (body.size() < 2 || body[0] != '"') return false;
    size_t close = body.find('"', 1);
    if (close == std::string::npos) return false;
    atlas = body.substr(1, close - 1);
    std::string rest = body.substr(close + 1);
    size_t at = rest.find_first_not_of(' ');
    // Only spaces may stand between the atlas and name=, and further down only spaces after the
    // closing quote; otherwise the tag is refused.
    if (at == std::string::npos || rest.compare(at, 6, "name=\"") != 0) return false;
    size_t start = at + 6;
    size_t end = rest.find('"', start);
    if (end == std::string::npos || rest.find_first_not_of(' ', end + 1) != std::string::npos) return false;
    sprite = rest.substr(start, end - start);
    return !atlas.empty() && !sprite.empty();
}

class Parser {
public:
    // Tag values are divided by this, so a zero or negative size becomes 1.
    Parser(float fontSize) : _fontSize(fontSize > 0.0f ? fontSize : 1.0f) {}

    RichTextParse Run(const std::string& text) {
        size_t i = 0;
        while (i < text.size()) {
            if (text[i] == '<') {
                size_t close = text.find('>', i + 1);
                size_t nested = text.find('<', i + 1);
                // A bracket is a tag only if it closes before another opens: in "a < b <b>" the
                // first one stays text and the second turns bold on.
                if (close != std::string::npos && (nested == std::string::npos || nested > close) &&
                    Tag(text.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            if (text[i] == '\n') {
                Break();
            } else {
                Current().text += text[i];
                _out.parsedText += text[i];
            }
            ++i;
        }
        std::erase_if(_out.runs, [](const TextRun& r) { return r.kind == TextRun::Kind::Text && r.text.empty(); });
        return std::move(_out);
    }

private:
    // The innermost open tag decides, and nested values do not multiply: at font size 20, size=20
    // inside size=40 gives a scale of 1, not 2.
    TextRun Style() const {
        TextRun r;
        r.sizeScale = _sizes.empty() ? 1.0f : _sizes.back();
        r.voffsetScale = _voffsets.empty() ? 0.0f : _voffsets.back();
        r.bold = _bold > 0;
        if (!_colors.empty()) {
            r.hasColor = true;
            r.color = _colors.back();
        }
        return r;
    }
    // The open text run in the current style.
    TextRun& Current() {
        if (!_open) {
            _out.runs.push_back(Style());
            _open = true;
        }
        return _out.runs.back();
    }
    void Push(TextRun run) {
        _out.runs.push_back(std::move(run));
        // A break or sprite is complete in itself, so text after it needs a new run.
        _open = false;
    }
    void Break() {
        TextRun r = Style();
        r.kind = TextRun::Kind::LineBreak;
        Push(std::move(r));
        _out.parsedText += '\n';
    }
    template <class T>
    static void Pop(std::vector<T>& stack) {
        // A stray closing tag is swallowed without effect.
        if (!stack.empty()) stack.pop_back();
    }

    bool Tag(const std::string& tag) {
        auto value = [&](const char* prefix) -> std::optional<std::string> {
            std::string p(prefix);
            if (tag.compare(0, p.size(), p) != 0) return std::nullopt;
            return tag.substr(p.size());
        };
        if (tag == "b") return Restyle([&] { ++_bold; });
        // Bold is a count, so nested tags need as many closings. It stops at zero, or a stray
        // closing tag would cancel a later opening one.
        if (tag == "/b") return Restyle([&] { _bold = _bold > 0 ? _bold - 1 : 0; });
        if (tag == "br") {
            Break();
            return true;
        }
        if (tag == "/size") return Restyle([&] { Pop(_sizes); });
        if (tag == "/color") return Restyle([&] { Pop(_colors); });
        if (tag == "/voffset") return Restyle([&] { Pop(_voffsets); });
        if (auto v = value("size=")) {
            auto n = ParseNumber(Unquote(*v));
            if (!n || *n <= 0.0f) return false;
            // At a font size of 20, size=30 is stored as 1.5.
            return Restyle([&] { _sizes.push_back(*n / _fontSize); });
        }
        if (auto v = value("voffset=")) {
            auto n = ParseNumber(Unquote(*v));
            // Zero and negative offsets are fine here, unlike sizes.
            if (!n) return false;
            return Restyle([&] { _voffsets.push_back(*n / _fontSize); });
        }
        if (auto v = value("color=")) {
            auto c = ParseColor(*v);
            if (!c) return false;
            return Restyle([&] { _colors.push_back(*c); });
        }
        if (auto v = value("sprite=")) {
            std::string atlas, sprite;
            if (!ParseSprite(*v, atlas, sprite)) return false;
            if (!SpriteAtlases::HasAtlas(atlas)) {
                if (SpriteAtlases::FirstWarning("atlas:" + atlas))
                    Log::Warning("UI", "rich text names an unknown sprite atlas \"" + atlas + "\"; left out");
                // True although nothing is added: the tag is well formed, so it is dropped instead
                // of showing up as text.
                return true;
            }
            if (!SpriteAtlases::Has(atlas, sprite)) {
                if (SpriteAtlases::FirstWarning("sprite:" + atlas + "/" + sprite))
                    Log::Warning("UI", "rich text names an unknown sprite \"" + sprite + "\" of atlas \"" + atlas +
                                           "\"; left out");
                return true;
            }
            TextRun r = Style();
            r.kind = TextRun::Kind::Sprite;
            r.atlas = atlas;
            r.sprite = sprite;
            Push(std::move(r));
            // Marks the sprite's place in the plain text, which would otherwise show no trace of
            // it.
            _out.parsedText += RichText::SpriteMark;
            return true;
        }
        return false;
    }
    template <class F>
    bool Restyle(F&& change) {
        change();
        // Only ends the run. The next one is made when a character arrives, so back-to-back tags
        // such as <b><size=30> leave no empty runs between them.
        _open = false;
        return true;
    }

    float _fontSize;
    RichTextParse _out;
    bool _open = false;
    int _bold = 0;
    std::vector<float> _sizes;
    std::vector<float> _voffsets;
    std::vector<Color> _colors;
};

}  // namespace

// Each call gets its own parser, so a tag left open in one text cannot style the next.
RichTextParse RichText::Parse(const std::string& text, float fontSize) { return Parser(fontSize).Run(text); }

}  // namespace Engine
