/*
 * Loads the calls that a scene file binds to an event, in two stages. The shape of the JSON is
 * checked at once and each entry gets a slot in the output; a deferred step per entry then finds
 * the target component, looks up its registered method and matches the argument to it. Only when
 * all of that holds does the step fill the target and the function that AuthoredEvent::Invoke
 * needs. The code counts on ctx.Fail not returning.
 */
#include "engine/ui/AuthoredEvent.h"

namespace Engine {

namespace detail {

namespace {
// The returned kind always matches the type stored in `out`. Integers are tested before numbers in
// general, because is_number() is true for both: 1 becomes Int and 1.0 becomes Float.
MethodArgKind KindOfJson(const nlohmann::json& v, MethodArg& out, LoadContext& ctx) {
    if (v.is_boolean()) {
        out = v.get<bool>();
        return MethodArgKind::Bool;
    }
    if (v.is_number_integer()) {
        auto i = v.get<int64_t>();
        // Checked at 64 bits before narrowing, so 3000000000 fails instead of wrapping to a
        // negative int.
        if (i < INT32_MIN || i > INT32_MAX) ctx.Fail("number out of range");
        out = static_cast<int>(i);
        return MethodArgKind::Int;
    }
    if (v.is_number()) {
        out = v.get<float>();
        return MethodArgKind::Float;
    }
    if (v.is_string()) {
        out = v.get<std::string>();
        return MethodArgKind::String;
    }
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
        out = Vector2{v[0].get<float>(), v[1].get<float>()};
        return MethodArgKind::Vector2;
    }
    ctx.Fail("an argument is a bool, a number, a string or [x, y]");
}
}  // namespace

void ReadPersistentCalls(const nlohmann::json& v, std::vector<PersistentCall>& out, MethodArgKind valueKind,
                         LoadContext& ctx) {
    if (!v.is_array()) ctx.Fail("expected an array of calls");
    out.clear();
    // Sized once up front, because the deferred steps keep pointers to the elements. The vector
    // must not be resized or destroyed before they have run.
    out.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        LoadContext::Scope item(ctx, i);
        const auto& entry = v[i];
        if (!entry.is_object()) ctx.Fail("expected { \"target\": ..., \"method\": ... }");
        // Without this check a misspelt "arg" would load silently as a call without an argument.
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            if (it.key() != "target" && it.key() != "method" && it.key() != "arg") {
                LoadContext::Scope scope(ctx, it.key());
                ctx.Fail("unknown member \"" + it.key() + "\"");
            }
        }
        nlohmann::json target;
        {
            LoadContext::Scope scope(ctx, "target");
            if (!entry.contains("target")) ctx.Fail("missing member \"target\"");
            target = entry["target"];
            if (!target.is_object() || !target.contains("ref") || !target["ref"].is_string() ||
                !target.contains("component") || !target["component"].is_string()) {
                ctx.Fail("expected { \"ref\": \"path\", \"component\": \"Type\" }");
            }
        }
        std::string method;
        ReadMember(entry, "method", method, ctx, true);
        MethodArg arg;
        bool hasArg = entry.contains("arg");
        MethodArgKind argKind = MethodArgKind::None;
        if (hasArg) {
            LoadContext::Scope scope(ctx, "arg");
            argKind = KindOfJson(entry["arg"], arg, ctx);
        }
        PersistentCall* call = &out[i];
        LoadContext::Scope scope(ctx, "method");
        // Copies what it needs, since the locals are gone when it runs; ctx is held by reference
        // and must still exist then. It is mutable because `arg` may be converted in place.
        ctx.Defer([call, target, method, arg, hasArg, argKind, valueKind, &ctx]() mutable {
            Component* component = ResolveRef<Component>(target, ctx);
            const std::string type = target["component"].get<std::string>();
            const ComponentRegistry::Entry* registered = ctx.world().registry().Find(type);
            if (!registered) ctx.Fail("unknown component type \"" + type + "\"");
            auto found = registered->methods.find(method);
            if (found == registered->methods.end()) ctx.Fail("unknown method \"" + method + "\" of " + type);
            const MethodBinder& binder = found->second;
            const std::string named = "method \"" + method + "\" of " + type;
            if (hasArg) {
                if (binder.kind == MethodArgKind::None) ctx.Fail(named + " takes no argument");
                // The one conversion allowed: 5 in the file suits a Float method as 5.0f, but 5.0
                // does not suit an Int method.
                if (argKind == MethodArgKind::Int && binder.kind == MethodArgKind::Float) {
                    arg = static_cast<float>(std::get<int>(arg));
                } else if (argKind != binder.kind) {
                    ctx.Fail(named + " takes " + MethodArgKindName(binder.kind) + ", not " +
                             MethodArgKindName(argKind));
                }
                call->arg = arg;
            } else if (binder.kind != MethodArgKind::None) {
                // Without a fixed argument the event's own value must be of exactly the method's
                // kind; here an Int value is not widened to Float. An event without a value, such
                // as onClick, has kind None, so a method with a parameter then needs an "arg".
                if (binder.kind != valueKind)
                    ctx.Fail(named + " takes " + MethodArgKindName(binder.kind) + "; give it an \"arg\"");
                call->passValue = true;
            }
            // Until this point Invoke skips the entry, as it has neither target nor function.
            call->target.Reset(component);
            call->method = method;
            call->call = binder.call;
        });
    }
}

}  // namespace detail

}  // namespace Engine
