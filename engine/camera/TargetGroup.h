#pragma once

#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTraits.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace Engine {

template <class T> class TypeBinding;

// Several targets seen as one: a virtual camera that follows or looks at this object's transform aims
// at the group's centre. Members without a live target or with a weight of zero or less are left out.
class TargetGroup : public Component {
public:
    struct Member {
        Ref<Transform> target;
        float weight = 1.0f;
        float radius = 1.0f;
    };
    std::vector<Member> targets;

    static void RegisterFields(TypeBinding<TargetGroup>& b);

    // The members' positions averaged by weight; this object's position when no member counts.
    Vector3 Center() const;
    // The box around every counted member's sphere; an empty box at this object's position when none.
    Bounds BoundingBox() const;
};

// { "target": { "ref": "path" }, "weight": 1.25, "radius": 3 }
template <> struct FieldTraits<TargetGroup::Member> {
    static void Read(const nlohmann::json& v, TargetGroup::Member& out, LoadContext& ctx) {
        if (!v.is_object()) ctx.Fail("expected { \"target\": ..., \"weight\": ..., \"radius\": ... }");
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (it.key() != "target" && it.key() != "weight" && it.key() != "radius") {
                ctx.Fail("unknown member \"" + it.key() + "\"");
            }
        }
        ReadMember(v, "target", out.target, ctx);
        ReadMember(v, "weight", out.weight, ctx);
        ReadMember(v, "radius", out.radius, ctx);
    }
};

} // namespace Engine
