/*
 * Holds four whole-number paddings and reads them from JSON, written either as a list of four or
 * as an object with named sides.
 */
#pragma once

#include "engine/scene/FieldTraits.h"

namespace Engine {

// Padding inside a rect, in canvas units.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};

// {"left", "right", "top", "bottom"} (each optional) or [left, right, top, bottom].
template <>
struct FieldTraits<RectOffset> {
    static void Read(const nlohmann::json& v, RectOffset& out, LoadContext& ctx) {
        if (v.is_array()) {
            if (v.size() != 4) ctx.Fail("expected [left, right, top, bottom]");
            // The list order must match this table: [1, 2, 3, 4] gives horizontal() 3 and
            // vertical() 7.
            int* parts[] = {&out.left, &out.right, &out.top, &out.bottom};
            for (size_t i = 0; i < 4; ++i) {
                LoadContext::Scope scope(ctx, i);
                ReadField(v[i], *parts[i], ctx);
            }
            return;
        }
        if (!v.is_object()) ctx.Fail("expected { \"left\", \"right\", \"top\", \"bottom\" }");
        // Checks the keys before reading a side, so a misspelt one such as "lft" is reported
        // instead of silently leaving that padding as it was.
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (it.key() != "left" && it.key() != "right" && it.key() != "top" && it.key() != "bottom") {
                LoadContext::Scope scope(ctx, it.key());
                ctx.Fail("unknown member \"" + it.key() + "\"");
            }
        }
        ReadMember(v, "left", out.left, ctx);
        ReadMember(v, "right", out.right, ctx);
        ReadMember(v, "top", out.top, ctx);
        ReadMember(v, "bottom", out.bottom, ctx);
    }
};

}  // namespace Engine
