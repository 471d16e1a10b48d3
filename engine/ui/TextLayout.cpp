/*
 * Turns styled runs into lines of placed pieces in three passes. Runs are first flattened into one
 * glyph per character, sprite or line break, each sized by the metrics. Greedy filling then cuts
 * the glyph list into ranges, and a last pass turns each range into a line, joining neighbouring
 * characters of one run again. The total height is the sum of the line heights, and the total
 * width is that of the widest line.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/TextMetrics.h"

namespace Engine {

namespace {

// Sprites and line breaks leave byte and bytes at zero; characters use them to name their slice of
// run->text.
struct Glyph {
    const TextRun* run;
    size_t byte = 0;   // start of the character in run->text
    size_t bytes = 0;  // its length
    float advance = 0.0f;
    float size = 0.0f;
    bool space = false;
    bool lineBreak = false;
    bool sprite = false;
};

// Reads the UTF-8 character at a byte offset and reports its length. An unrecognised lead byte, or
// a character cut off by the end of the string, counts as one byte, so the caller's index still
// moves on.
char32_t Decode(const std::string& s, size_t at, size_t& length) {
    unsigned char c = static_cast<unsigned char>(s[at]);
    length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (at + length > s.size()) length = 1;
    if (length == 1) return c;
    // The mask keeps the lead byte's payload bits. For E2 82 AC the length is 3 and the mask 0x0F,
    // and the value grows from 0x2 to 0x82 to 0x20AC.
    char32_t v = c & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) v = (v << 6) | (static_cast<unsigned char>(s[at + i]) & 0x3F);
    return v;
}

std::vector<Glyph> Glyphs(const std::vector<TextRun>& runs, const TextStyle& style, const TextMetrics& m) {
    std::vector<Glyph> out;
    for (const TextRun& run : runs) {
        float size = run.sizeScale * style.fontSize;
        if (run.kind == TextRun::Kind::LineBreak) {
            out.push_back({&run, 0, 0, 0.0f, size, false, true, false});
        } else if (run.kind == TextRun::Kind::Sprite) {
            out.push_back({&run, 0, 0, m.SpriteAdvance(size), size, false, false, true});
        } else {
            for (size_t i = 0; i < run.text.size();) {
                size_t len = 1;
                char32_t c = Decode(run.text, i, len);
                float advance = m.CharacterAdvance(c, style.font, size, style.bold || run.bold, style.characterSpacing);
                out.push_back({&run, i, len, advance, size, c == ' ' || c == '\t', false, false});
                i += len;
            }
        }
    }
    return out;
}

}  // namespace

TextLayoutResult TextLayout::Lay(const std::vector<TextRun>& runs, const TextStyle& style, float maxWidth,
                                 const TextMetrics& metrics) {
    TextLayoutResult result;
    result.fontSize = style.fontSize;
    std::vector<Glyph> glyphs = Glyphs(runs, style, metrics);
    if (glyphs.empty()) return result;

    // Greedy line filling over [start, end) glyph ranges.
    std::vector<std::pair<size_t, size_t>> ranges;
    std::vector<float> breakSizes;  // size of an empty line's break
    size_t lineStart = 0;
    float lineWidth = 0.0f;
    // Absorbs rounding in the summed advances, so a word that just fills the width does not wrap.
    const float slack = 1e-3f;
    size_t i = 0;
    while (i < glyphs.size()) {
        const Glyph& g = glyphs[i];
        if (g.lineBreak) {
            ranges.emplace_back(lineStart, i);
            breakSizes.push_back(g.size);
            lineStart = ++i;
            lineWidth = 0.0f;
            continue;
        }
        // Spaces do not wrap by themselves; their width counts against the next word.
        if (g.space) {
            lineWidth += g.advance;
            ++i;
            continue;
        }
        // A word: non-space glyphs up to the next space or break (a sprite is a word of its own).
        size_t end = i + 1;
        float wordWidth = g.advance;
        if (!g.sprite) {
            while (end < glyphs.size() && !glyphs[end].space && !glyphs[end].lineBreak && !glyphs[end].sprite) {
                wordWidth += glyphs[end].advance;
                ++end;
            }
        }
        // With a width of 50 and advances of 10, "ab cdef" stands at 30 after the space, and 30 +
        // 40 is too wide, so "cdef" starts a new line. The lineStart test avoids an empty line
        // before a word that already comes first.
        if (std::isfinite(maxWidth) && lineWidth + wordWidth > maxWidth + slack && lineStart < i) {
            // Wrap before the word; the spaces that led up to it go with the old line.
            ranges.emplace_back(lineStart, i);
            breakSizes.push_back(g.size);
            lineStart = i;
            lineWidth = 0.0f;
        }
        if (std::isfinite(maxWidth) && wordWidth > maxWidth + slack && lineStart == i) {
            // Too long for any line: break inside the word.
            size_t k = i;
            float w = 0.0f;
            while (k < end) {
                // Requiring k > lineStart puts at least one glyph on each line, even when the
                // width is below a single advance. At a width of 50, seven characters of 10 split
                // into five and two.
                if (w + glyphs[k].advance > maxWidth + slack && k > lineStart) {
                    ranges.emplace_back(lineStart, k);
                    breakSizes.push_back(glyphs[k].size);
                    lineStart = k;
                    w = 0.0f;
                }
                w += glyphs[k].advance;
                ++k;
            }
            // The tail of the broken word stays open, so the next word can still join its line.
            lineWidth = w;
            i = end;
            continue;
        }
        lineWidth += wordWidth;
        i = end;
    }
    // Closes the last line. After a final line break this range is empty and gives a blank line.
    ranges.emplace_back(lineStart, glyphs.size());
    breakSizes.push_back(glyphs.empty() ? style.fontSize : glyphs.back().size);

    for (size_t r = 0; r < ranges.size(); ++r) {
        auto [from, to] = ranges[r];
        // Trailing spaces take no room at the line's end.
        size_t visibleEnd = to;
        while (visibleEnd > from && glyphs[visibleEnd - 1].space) --visibleEnd;
        TextLine line;
        float x = 0.0f, maxSize = 0.0f;
        for (size_t k = from; k < to; ++k) {
            const Glyph& g = glyphs[k];
            maxSize = std::max(maxSize, g.size);
            if (g.sprite) {
                line.runs.push_back({g.run, "", x, g.advance, g.size});
            } else if (!line.runs.empty() && line.runs.back().run == g.run && !line.runs.back().text.empty()) {
                line.runs.back().text.append(g.run->text, g.byte, g.bytes);
                line.runs.back().width += g.advance;
            } else {
                line.runs.push_back({g.run, g.run->text.substr(g.byte, g.bytes), x, g.advance, g.size});
            }
            x += g.advance;
            // A line of spaces alone never gets here and keeps width 0.
            if (k + 1 == visibleEnd) line.width = x;
        }
        // An empty range has no glyph to size it, so the entry stored at the same index gives its
        // height.
        if (maxSize == 0.0f) maxSize = breakSizes[r];
        line.height = metrics.LineHeight(style.font, maxSize);
        result.width = std::max(result.width, line.width);
        result.height += line.height;
        result.lines.push_back(std::move(line));
    }
    return result;
}

}  // namespace Engine
