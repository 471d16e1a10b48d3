/*
 * Registers one factory for each animator behaviour name. A factory first checks the JSON member
 * names through OnlyMembers, then creates the behaviour, reads its members and returns it.
 * Problems are reported through the load context passed to the factory.
 */
#include "game/presentation/animation/RegisterAnimatorBehaviours.h"

#include "engine/animation/BehaviourRegistry.h"
#include "engine/scene/FieldTraits.h"
#include "game/presentation/animation/AnimIntegerRandomiser.h"
#include "game/presentation/animation/AnimSetBool.h"
#include "game/presentation/animation/AnimSetFloat.h"
#include "game/presentation/animation/AnimSetTrigger.h"
#include "game/presentation/animation/AnimToggleBool.h"

#include <initializer_list>
#include <memory>

namespace {

using Engine::LoadContext;
using Json = nlohmann::json;

// Reports each member of `fields` whose name is not in `names`. Absent members are not reported
// here, so an empty object passes. `fields` should be a JSON object, as key() throws on array
// elements.
void OnlyMembers(const Json& fields, std::initializer_list<const char*> names, LoadContext& ctx) {
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        bool known = false;
        // Compares text, not pointers, because key() gives a std::string.
        for (const char* n : names) known = known || it.key() == n;
        if (!known) {
            // The scope lasts for this one report, so it does not carry over to the next member.
            LoadContext::Scope scope(ctx, it.key());
            ctx.Fail("unknown field \"" + it.key() + "\"");
        }
    }
}

}  // namespace

void RegisterAnimatorBehaviours() {
    using Engine::BehaviourRegistry;
    using Engine::ReadMember;
    BehaviourRegistry::Register("AnimIntegerRandomiser", [](const Json& f, LoadContext& ctx) {
        // This list has to match the reads below: a name missing here is reported as unknown even
        // though it is read, and a name without a read is accepted but ignored.
        OnlyMembers(f, {"parameter", "minimum", "maximum"}, ctx);
        // Every call creates a new object, so two loaded behaviours do not share field values.
        auto b = std::make_shared<AnimIntegerRandomiser>();
        ReadMember(f, "parameter", b->parameter, ctx);
        ReadMember(f, "minimum", b->minimum, ctx);
        ReadMember(f, "maximum", b->maximum, ctx);
        return b;
    });
    BehaviourRegistry::Register("AnimSetBool", [](const Json& f, LoadContext& ctx) {
        OnlyMembers(f, {"parameter", "value"}, ctx);
        auto b = std::make_shared<AnimSetBool>();
        ReadMember(f, "parameter", b->parameter, ctx);
        ReadMember(f, "value", b->value, ctx);
        return b;
    });
    BehaviourRegistry::Register("AnimSetFloat", [](const Json& f, LoadContext& ctx) {
        OnlyMembers(f, {"parameter", "value"}, ctx);
        auto b = std::make_shared<AnimSetFloat>();
        ReadMember(f, "parameter", b->parameter, ctx);
        ReadMember(f, "value", b->value, ctx);
        return b;
    });
    BehaviourRegistry::Register("AnimSetTrigger", [](const Json& f, LoadContext& ctx) {
        // Takes no value, so a "value" member that AnimSetBool accepts is reported as unknown
        // here.
        OnlyMembers(f, {"parameter"}, ctx);
        auto b = std::make_shared<AnimSetTrigger>();
        ReadMember(f, "parameter", b->parameter, ctx);
        return b;
    });
    BehaviourRegistry::Register("AnimToggleBool", [](const Json& f, LoadContext& ctx) {
        // The leading underscore is part of the name in the content; plain "value" is reported as
        // unknown.
        OnlyMembers(f, {"parameter", "_value"}, ctx);
        auto b = std::make_shared<AnimToggleBool>();
        ReadMember(f, "parameter", b->parameter, ctx);
        ReadMember(f, "_value", b->_value, ctx);
        return b;
    });
}
