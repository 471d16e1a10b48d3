/*
 * Turns the world's UI element views into coloured, textured triangles and draws them with one GL
 * program. Init must succeed before Draw, and both need a current GL context. Draw groups the
 * visible elements by root canvas, sorts the groups, and sends each element through the image or
 * text path, which append vertices to a shared batch. The batch holds one texture, clip and
 * transform at a time, so it is flushed before any of these changes. Text is rendered once per
 * string, size and weight, then reused from a cache of textures.
 */
#include "engine/window/UIDrawer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include "engine/camera/Camera.h"
#include "engine/input/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIView.h"
#include "engine/window/Fonts.h"
#include "engine/window/GlProgram.h"
#include "engine/window/RenderLooks.h"
#include "engine/window/SceneDrawer.h"

namespace Engine {

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uTransform;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uTransform * vec4(aPos, 1.0);
}
)";

// The texture multiplies the vertex colour, so a plain white texel leaves the colour as it is.
// Solid shapes, discs and glyphs can therefore share this one program.
const char* kFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUV);
}
)";

constexpr float kPi = 3.14159265358979f;
// Glyph runs kept as textures; past this many the cache starts again.
constexpr size_t kMaxCachedRuns = 1024;
// Three floats of position, two of texture coordinates and four of colour. Vertex, the attribute
// offsets in Init and the count in Flush must all agree with this.
constexpr int kFloatsPerVertex = 9;

struct GlyphRun {
    GLuint texture = 0;
    int width = 0;
    int height = 0;
};

// A point on the rect's edge seen from `from` in the given direction.
Vector2 EdgePoint(const Rect& r, Vector2 from, float angle) {
    float dx = std::cos(angle), dy = std::sin(angle);
    // Finds the nearest side the ray meets, with `from` expected inside the rect or on its edge.
    // From the centre of a 100x50 rect at 45 degrees, the right side is about 70.7 away and the
    // top about 35.4, so the result is (75, 50).
    float t = 1e9f;
    // The small thresholds skip sides that the ray runs parallel to, where the division would blow
    // up.
    if (dx > 1e-6f) t = std::min(t, (r.xMax() - from.x) / dx);
    if (dx < -1e-6f) t = std::min(t, (r.xMin() - from.x) / dx);
    if (dy > 1e-6f) t = std::min(t, (r.yMax() - from.y) / dy);
    if (dy < -1e-6f) t = std::min(t, (r.yMin() - from.y) / dy);
    if (t > 1e8f) t = 0.0f;
    return {from.x + dx * t, from.y + dy * t};
}

// Reference pixels (origin bottom-left) to clip space.
Matrix4x4 ScreenToClip() {
    Matrix4x4 m;
    // Maps 0 to -1 and the full width to 1. The offsets sit in the last column, which is why Draw
    // asks GL to transpose the matrix on upload.
    m.m[0][0] = 2.0f / static_cast<float>(Screen::width());
    m.m[0][3] = -1.0f;
    m.m[1][1] = 2.0f / static_cast<float>(Screen::height());
    m.m[1][3] = -1.0f;
    // Screen widgets need no depth, so z is flattened to 0.
    m.m[2][2] = 0.0f;
    return m;
}

// The part of the screen the RectMasks at and above an object leave it, when there are any.
std::optional<Rect> MaskClip(const GameObject& object, const std::map<const GameObject*, Rect>& screens) {
    std::optional<Rect> clip;
    // The walk starts at the object itself and goes up to the root, narrowing the rect at each
    // enabled mask. Masks without a known screen rect are passed over.
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const RectMask* mask = t->gameObject().GetComponent<RectMask>();
        if (!mask || !mask->isActiveAndEnabled()) continue;
        auto it = screens.find(&t->gameObject());
        if (it == screens.end()) continue;
        const Rect& r = it->second;
        if (!clip) {
            clip = r;
            continue;
        }
        float x0 = std::max(clip->xMin(), r.xMin()), y0 = std::max(clip->yMin(), r.yMin());
        float x1 = std::min(clip->xMax(), r.xMax()), y1 = std::min(clip->yMax(), r.yMax());
        // Rects that do not overlap would give a negative size. Spans 0..100 and 150..200 give 150
        // to 100, which becomes width 0, so the object is clipped away entirely rather than left
        // unclipped.
        clip = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    return clip;
}

}  // namespace

struct UIDrawer::Impl {
    GlProgram program;
    GLuint vao = 0, vbo = 0;
    GLuint white = 0, disc = 0;
    int uTransform = -1;
    // Where emitted points go: a world canvas's widgets are made in their own rect's space.
    Matrix4x4 place;
    bool placed = false;
    // The window's picture inside the viewport, for clip rects in reference pixels.
    GLint viewport[4] = {0, 0, 1, 1};
    std::optional<Rect> clip;
    std::shared_ptr<Fonts> fonts;
    std::map<std::tuple<bool, int, std::string>, GlyphRun> runs;
    std::vector<float> batch;
    GLuint batchTexture = 0;

    // Deletes GL objects, so the context that made them must still be current when the drawer is
    // destroyed. The zero checks cover a drawer whose Init never ran or stopped early.
    ~Impl() {
        ClearRuns();
        if (white) glDeleteTextures(1, &white);
        if (disc) glDeleteTextures(1, &disc);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (vao) glDeleteVertexArrays(1, &vao);
    }

    void ClearRuns() {
        for (auto& [key, run] : runs) glDeleteTextures(1, &run.texture);
        runs.clear();
    }

    static GLuint MakeTexture(int w, int h, const void* rgba) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        // There are no mipmaps, and GL's default minifying filter needs them, so a texture left on
        // the default would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return t;
    }

    // Draws with whatever program, vertex array, transform and scissor are set at this moment. Any
    // code that changes one of those must call this first, or the waiting triangles are drawn with
    // the new state.
    void Flush() {
        if (batch.empty()) return;
        glBindTexture(GL_TEXTURE_2D, batchTexture);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(float)), batch.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.size() / kFloatsPerVertex));
        batch.clear();
    }

    void Use(GLuint texture) {
        if (texture != batchTexture) Flush();
        batchTexture = texture;
    }

    void Vertex(Vector2 p, float u, float v, Color c) {
        // World widgets are moved to world space here on the CPU, so widgets with different
        // transforms can still share a batch under one uniform.
        Vector3 at = placed ? place.MultiplyPoint3x4(Vector3(p.x, p.y, 0.0f)) : Vector3(p.x, p.y, 0.0f);
        batch.insert(batch.end(), {at.x, at.y, at.z, u, v, c.r, c.g, c.b, c.a});
    }

    // Clips what follows to a rect of reference pixels (none: the whole picture).
    void Clip(const std::optional<Rect>& r) {
        // Neighbouring widgets often share a mask, and skipping an equal clip keeps their
        // triangles in one batch.
        bool same = r.has_value() == clip.has_value() &&
                    (!r || (r->x == clip->x && r->y == clip->y && r->width == clip->width && r->height == clip->height));
        if (same) return;
        Flush();
        clip = r;
        if (!r) {
            glScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
            return;
        }
        float kx = static_cast<float>(viewport[2]) / static_cast<float>(Screen::width());
        float ky = static_cast<float>(viewport[3]) / static_cast<float>(Screen::height());
        // Both edges are rounded, rather than a position and a size, so rects that share an edge
        // share the same pixel boundary. With a viewport at x 100, 800 wide, and a screen 400
        // wide, a span of 50..150 becomes pixels 200..400.
        int x0 = viewport[0] + static_cast<int>(std::lround(r->xMin() * kx));
        int y0 = viewport[1] + static_cast<int>(std::lround(r->yMin() * ky));
        int x1 = viewport[0] + static_cast<int>(std::lround(r->xMax() * kx));
        int y1 = viewport[1] + static_cast<int>(std::lround(r->yMax() * ky));
        x0 = std::clamp(x0, viewport[0], viewport[0] + viewport[2]);
        x1 = std::clamp(x1, viewport[0], viewport[0] + viewport[2]);
        y0 = std::clamp(y0, viewport[1], viewport[1] + viewport[3]);
        y1 = std::clamp(y1, viewport[1], viewport[1] + viewport[3]);
        glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    }

    // A rect with texture coordinates (top row of the texture at the rect's top).
    void Quad(const Rect& r, Color c, GLuint texture, float u0 = 0, float v0 = 1, float u1 = 1, float v1 = 0) {
        Use(texture);
        // Two triangles, a-b-cc and a-cc-d, starting at the bottom left. The default v is 1 at the
        // bottom because the first uploaded row, at v 0, is the top of the image.
        Vector2 a{r.xMin(), r.yMin()}, b{r.xMax(), r.yMin()}, cc{r.xMax(), r.yMax()}, d{r.xMin(), r.yMax()};
        Vertex(a, u0, v0, c);
        Vertex(b, u1, v0, c);
        Vertex(cc, u1, v1, c);
        Vertex(a, u0, v0, c);
        Vertex(cc, u1, v1, c);
        Vertex(d, u0, v1, c);
    }

    void Fan(const Rect& r, Vector2 centre, float start, float sweep, Color c) {
        Use(white);
        // One triangle for every 3 degrees or part of them, so a quarter turn takes about 30. The
        // sign of sweep gives the direction, and at least one triangle is made even for a tiny
        // sweep.
        int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 60.0f))));
        Vector2 prev = EdgePoint(r, centre, start);
        for (int i = 1; i <= steps; ++i) {
            Vector2 next = EdgePoint(r, centre, start + sweep * static_cast<float>(i) / static_cast<float>(steps));
            // All corners sample the middle of the white texture, leaving only the vertex colour.
            Vertex(centre, 0.5f, 0.5f, c);
            Vertex(prev, 0.5f, 0.5f, c);
            Vertex(next, 0.5f, 0.5f, c);
            prev = next;
        }
    }

    void DrawImage(const Image& image, const Rect& r, Color c, const RenderLooks& looks) {
        SpriteLook look = image.sprite.empty() ? SpriteLook{} : looks.Sprite(image.sprite);
        // The sprite's tint multiplies the widget's colour, alpha included. A result that is fully
        // transparent, or a fill of zero, ends the method early and so drops the sprite's glyph as
        // well.
        c = Color(c.r * look.color.r, c.g * look.color.g, c.b * look.color.b, c.a * look.color.a);
        if (c.a <= 0.0f) return;
        float fill = image.type == Image::Type::Filled ? image.fillAmount() : 1.0f;
        if (fill <= 0.0f) return;
        GLuint texture = look.disc ? disc : white;
        if (fill >= 1.0f) {
            Quad(r, c, texture);
        } else {
            switch (image.fillMethod) {
            case Image::FillMethod::Horizontal: {
                float w = r.width * fill;
                // Origin 1 anchors the bar to the right side, and other values to the left. A 200
                // wide rect filled to 0.25 gives a 50 wide bar, starting at 150 from the left for
                // origin 1. The vertical case does the same with the top and bottom.
                Quad(image.fillOrigin == 1 ? Rect(r.xMax() - w, r.y, w, r.height) : Rect(r.x, r.y, w, r.height), c,
                     white);
                break;
            }
            case Image::FillMethod::Vertical: {
                float h = r.height * fill;
                Quad(image.fillOrigin == 1 ? Rect(r.x, r.yMax() - h, r.width, h) : Rect(r.x, r.y, r.width, h), c,
                     white);
                break;
            }
            default: RadialFill(image, r, fill, c); break;
            }
        }
        // The glyph is centred (anchor 4) at 60% of the rect's height. It is white whatever the
        // tint and takes only the alpha, so it fades with the image. It uses the full rect even
        // when the fill is partial.
        if (!look.glyph.empty()) DrawString(look.glyph, false, r.height * 0.6f, r, 4, Color(1, 1, 1, c.a), 1.0f);
    }

    void RadialFill(const Image& image, const Rect& r, float fill, Color c) {
        // Keeps the origin within 0..3, the range of the four-entry tables below.
        int origin = image.fillOrigin & 3;
        // Angles grow counterclockwise because y points up, so a clockwise fill has a negative
        // sweep.
        float dir = image.fillClockwise ? -1.0f : 1.0f;
        Vector2 centre = r.center();
        float start = 0.0f, range = 2.0f * kPi;
        if (image.fillMethod == Image::FillMethod::Radial360) {
            const float starts[4] = {1.5f * kPi, 0.0f, 0.5f * kPi, kPi};  // bottom, right, top, left
            start = starts[origin];
        } else {
            float inward = 0.0f;
            if (image.fillMethod == Image::FillMethod::Radial180) {
                // The pivot is the middle of a side, in the order bottom, left, top, right, which
                // differs from the order used for the full circle above. The inward angles follow
                // the same order and must be kept in step.
                const Vector2 edges[4] = {{centre.x, r.yMin()}, {r.xMin(), centre.y}, {centre.x, r.yMax()},
                                          {r.xMax(), centre.y}};
                const float inwards[4] = {0.5f * kPi, 0.0f, 1.5f * kPi, kPi};
                centre = edges[origin];
                inward = inwards[origin];
                range = kPi;
            } else {
                const Vector2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()},
                                            {r.xMax(), r.yMin()}};
                const float inwards[4] = {0.25f * kPi, 1.75f * kPi, 1.25f * kPi, 0.75f * kPi};
                centre = corners[origin];
                inward = inwards[origin];
                range = 0.5f * kPi;
            }
            // Backs off half the range from the inward direction, so a full fill covers the rect
            // evenly on both sides of it. For a clockwise half circle from the bottom, inward is
            // 90 degrees and the start is 180. A fill of 0.5 then sweeps to 90 degrees and covers
            // the left half.
            start = inward - dir * 0.5f * range;
        }
        Fan(r, centre, start, dir * range * fill, c);
    }

    // Returns null when there is no font face or rendering fails, and such failures are not
    // cached, so they are tried again on the next call. The returned pointer lasts only until the
    // cache is cleared, so use it before calling this again.
    const GlyphRun* Run(const std::string& text, bool bold, int pixelSize) {
        auto key = std::make_tuple(bold, pixelSize, text);
        if (auto it = runs.find(key); it != runs.end()) return &it->second;
        if (runs.size() >= kMaxCachedRuns) ClearRuns();
        auto* face = static_cast<TTF_Font*>(fonts ? fonts->Face(bold, pixelSize) : nullptr);
        if (!face) return nullptr;
        // Rendered in white so that the vertex colour can tint it. One cached texture then serves
        // the same string in every colour.
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(face, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!rendered) return nullptr;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(rendered);
        if (!rgba) return nullptr;
        GlyphRun run;
        run.width = rgba->w;
        run.height = rgba->h;
        std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
        // A surface's rows may be padded beyond width times 4 bytes, while the upload expects them
        // packed, so the copy goes row by row.
        for (int y = 0; y < rgba->h; ++y) {
            std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                        static_cast<size_t>(rgba->w) * 4, pixels.data() + static_cast<size_t>(y) * rgba->w * 4);
        }
        SDL_FreeSurface(rgba);
        run.texture = MakeTexture(run.width, run.height, pixels.data());
        return &runs.emplace(key, run).first->second;
    }

    // One line of plain text in a rect; alignment as TextAnchor's 0..8.
    void DrawString(const std::string& text, bool bold, float size, const Rect& r, int anchor, Color c,
                    float pixelScale) {
        // Glyphs are made in window pixels, then measured back in layout units below. With size 20
        // and pixelScale 1.5 the font is 30 pixels, and a texture 90 pixels wide covers 60 units.
        int pixelSize = std::clamp(static_cast<int>(std::lround(size * pixelScale)), 1, 512);
        const GlyphRun* run = Run(text, bold, pixelSize);
        if (!run) return;
        float w = static_cast<float>(run->width) / pixelScale, h = static_cast<float>(run->height) / pixelScale;
        // The remainder picks left, centre or right and the quotient picks top, middle or bottom:
        // anchor 5 is column 2, row 1, so middle right. Text larger than the rect spills over its
        // edges, as nothing here shrinks it.
        int col = anchor % 3, row = anchor / 3;
        float x = col == 0 ? r.x : col == 1 ? r.x + (r.width - w) * 0.5f : r.xMax() - w;
        float y = row == 0 ? r.yMax() - h : row == 1 ? r.y + (r.height - h) * 0.5f : r.y;
        Quad(Rect(x, y, w, h), c, run->texture);
    }

    void DrawText(const Text& text, const Rect& screen, Color c, float pixelScale, const RenderLooks& looks) {
        const TextLayoutResult& layout = text.layout();
        Rect local = text.rectTransform().rect();
        // Scales layout units to the target rect: a local width of 200 shown 300 wide gives 1.5. A
        // zero width falls back to the height, and a rect with neither uses 1. World canvases pass
        // their local rect, so for them this is 1.
        float k = local.width > 0.0f ? screen.width / local.width : local.height > 0.0f ? screen.height / local.height : 1.0f;
        int anchor = static_cast<int>(text.alignment);
        int col = anchor % 3, row = anchor / 3;
        float height = layout.height * k;
        // y points up, so this is the top of the whole text block, and each line is then placed
        // below it by lowering `top`. Text taller than the rect runs past both edges when it is
        // vertically centred.
        float top = row == 0 ? screen.yMax() : row == 1 ? screen.yMax() - (screen.height - height) * 0.5f : screen.y + height;
        // The window logged the missing fonts once when it opened.
        bool missingFonts = !fonts || !fonts->ok();
        for (const TextLine& line : layout.lines) {
            float lineWidth = line.width * k;
            float left = col == 0 ? screen.x : col == 1 ? screen.x + (screen.width - lineWidth) * 0.5f : screen.xMax() - lineWidth;
            float lineHeight = line.height * k;
            for (const PlacedRun& placed : line.runs) {
                if (!placed.run) continue;
                Rect box(left + placed.x * k, top - lineHeight, placed.width * k, lineHeight);
                if (placed.run->kind == TextRun::Kind::Sprite) {
                    SpriteLook look = looks.Sprite(placed.run->sprite);
                    // Centres the icon vertically in its line, since a line may be taller than the
                    // icon.
                    Rect icon(box.x, top - lineHeight + (lineHeight - placed.size * k) * 0.5f, placed.width * k,
                              placed.size * k);
                    Quad(icon, Color(look.color.r, look.color.g, look.color.b, look.color.a * c.a), look.disc ? disc : white);
                    if (!look.glyph.empty())
                        DrawString(look.glyph, false, placed.size * k * 0.6f, icon, 4, Color(1, 1, 1, c.a), pixelScale);
                    continue;
                }
                if (placed.text.empty()) continue;
                // A run's own colour replaces the text's colour, but its alpha is still multiplied
                // by the text's, so coloured words fade together with the rest.
                Color runColor = placed.run->hasColor ? Color(placed.run->color.r, placed.run->color.g,
                                                              placed.run->color.b, placed.run->color.a * c.a)
                                                      : c;
                if (missingFonts) {
                    // Without fonts each run appears as a half-transparent bar over the middle 60%
                    // of its line height, which keeps the layout visible.
                    Quad(Rect(box.x, box.y + box.height * 0.2f, box.width, box.height * 0.6f),
                         Color(runColor.r, runColor.g, runColor.b, runColor.a * 0.5f), white);
                    continue;
                }
                DrawString(placed.text, text.bold || placed.run->bold, placed.size * k, box, 3, runColor, pixelScale);
            }
            top -= lineHeight;
        }
    }
};

UIDrawer::UIDrawer() : _impl(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
UIDrawer::~UIDrawer() = default;

Result<Unit> UIDrawer::Init(std::shared_ptr<Fonts> fonts) {
    Impl& d = *_impl;
    d.fonts = std::move(fonts);
    if (auto r = d.program.Build(kVertex, kFragment); !r) return r;
    d.uTransform = d.program.Uniform("uTransform");
    glGenVertexArrays(1, &d.vao);
    glGenBuffers(1, &d.vbo);
    glBindVertexArray(d.vao);
    glBindBuffer(GL_ARRAY_BUFFER, d.vbo);
    // The vertex array records these offsets together with the bound buffer, so Draw only has to
    // bind the vertex array. Flush can refill the same buffer without setting them again.
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    const uint8_t opaque[4] = {255, 255, 255, 255};
    d.white = Impl::MakeTexture(1, 1, opaque);
    constexpr int n = 64;
    std::vector<uint8_t> disc(n * n * 4, 255);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            float dx = (static_cast<float>(x) + 0.5f) / n - 0.5f, dy = (static_cast<float>(y) + 0.5f) / n - 0.5f;
            // Alpha falls from 1 to 0 across the last texel inside the circle, giving a smooth
            // edge. The texel at x 0, y 32 lies about 0.492 from the centre, so its alpha is about
            // 0.496, stored as 126. Colour stays white everywhere, so filtering brings no dark
            // fringe.
            float edge = std::clamp((0.5f - std::sqrt(dx * dx + dy * dy)) * n, 0.0f, 1.0f);
            disc[(static_cast<size_t>(y) * n + x) * 4 + 3] = static_cast<uint8_t>(edge * 255.0f);
        }
    }
    d.disc = Impl::MakeTexture(n, n, disc.data());
    std::string error = TakeGlError();
    if (!error.empty()) return Fail(error);
    return Ok();
}

void UIDrawer::Draw(const World& world, const RenderLooks& looks, float pixelScale, const Camera* camera,
                    bool worldOnly) {
    Impl& d = *_impl;
    std::vector<UIElementView> elements = UIView::Collect(world);
    // Root canvases in order of sortingOrder (world-space ones first, under the screen ones),
    // each canvas's widgets in hierarchy order.
    struct Group {
        const Canvas* root;
        int order;
        bool worldSpace;
        // These point into `elements`, which must stay unchanged until drawing is finished.
        std::vector<const UIElementView*> items;
    };
    std::vector<Group> groups;
    std::map<const Canvas*, size_t> index;
    std::map<const GameObject*, Rect> screens;
    for (const UIElementView& v : elements) {
        // Recorded before the filter below, because a mask may sit on an object that has no image
        // or text of its own, and MaskClip still needs its rect.
        screens.emplace(v.object, v.screen);
        if (!v.active || (!v.image && !v.text) || v.alpha <= 0.0f) continue;
        const Canvas* canvas = v.object->GetComponentInParent<Canvas>();
        if (!canvas) continue;
        const Canvas* root = canvas->rootCanvas();
        bool worldSpace = root->effectiveMode() == RenderMode::WorldSpace;
        // A world canvas is seen through the camera the scene is drawn with.
        if (worldSpace ? !camera : worldOnly) continue;
        // Holds positions rather than pointers, since adding a group can move the earlier ones in
        // memory.
        auto [it, added] = index.emplace(root, groups.size());
        if (added) groups.push_back(Group{root, root->effectiveSortingOrder(), worldSpace, {}});
        groups[it->second].items.push_back(&v);
    }
    // Stability matters: canvases with equal order keep the order in which they were first met.
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        if (a.worldSpace != b.worldSpace) return a.worldSpace;
        return a.order < b.order;
    });

    // The caller sets the viewport first, and it is read afresh on each call. The scissor box and
    // `clip` are reset together, otherwise Clip could take a stale rect for the current one and
    // skip its update.
    glGetIntegerv(GL_VIEWPORT, d.viewport);
    glScissor(d.viewport[0], d.viewport[1], d.viewport[2], d.viewport[3]);
    d.clip.reset();
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha is blended with a source factor of one, so drawing at 0.5 over an opaque target leaves
    // it opaque (0.5 + 0.5). With the colour's factors it would drop to 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(d.program.id());
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(d.vao);
    d.batchTexture = d.white;
    bool inWorld = false;
    const Matrix4x4 screenToClip = ScreenToClip();
    const Matrix4x4 viewProj = camera ? SceneDrawer::ViewProjection(*camera) : Matrix4x4::identity();
    for (size_t g = 0; g < groups.size(); ++g) {
        const Group& group = groups[g];
        // The first group needs its own test, because inWorld starts false and a leading screen
        // group would otherwise never get its depth state and transform. Sorting puts world groups
        // first, so at most one more switch follows.
        if (g == 0 || group.worldSpace != inWorld) {
            d.Flush();
            inWorld = group.worldSpace;
            // World canvases are quads among the scene's objects: hidden behind them, not hiding them.
            if (inWorld) {
                glEnable(GL_DEPTH_TEST);
                glDepthFunc(GL_LEQUAL);
            } else {
                glDisable(GL_DEPTH_TEST);
            }
            const Matrix4x4& transform = inWorld ? viewProj : screenToClip;
            glUniformMatrix4fv(d.uTransform, 1, GL_TRUE, &transform.m[0][0]);
        }
        for (const UIElementView* v : group.items) {
            d.Clip(MaskClip(*v->object, screens));
            Color base = v->color.value_or(Color::white());
            // Opacity comes from the view's alpha alone, and the alpha of the colour itself is not
            // used.
            Color c(base.r, base.g, base.b, v->alpha);
            Rect at = v->screen;
            float scale = pixelScale;
            d.placed = false;
            if (inWorld) {
                const RectTransform* rect = v->object->GetComponent<RectTransform>();
                if (!rect) continue;
                at = rect->rect();
                d.place = v->object->transform().localToWorldMatrix();
                d.placed = true;
                // Glyphs are made at about the size they show.
                if (at.width > 0.0f) scale = pixelScale * v->screen.width / at.width;
            }
            // The image goes first so that text on the same object lies over it.
            if (v->image && v->image->enabled()) d.DrawImage(*v->image, at, c, looks);
            if (v->text && v->text->enabled()) d.DrawText(*v->text, at, c, scale, looks);
        }
    }
    // The last batch must go out while its depth test and scissor are still in place. After that
    // the clip opens to the whole viewport and depth writes come back on, while blending and the
    // program stay as set here.
    d.Flush();
    d.placed = false;
    d.Clip(std::nullopt);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

}  // namespace Engine
