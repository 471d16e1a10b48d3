/*
 * Turns a mixer's JSON into a flat list of groups plus a table of exposed parameters, then serves
 * reads and writes of those parameters by name. Parsing starts at the master and recurses; a
 * group's place in the list is its index, and adding the mixer's bus base to that index gives its
 * bus. A parameter write is stored in the mixer first and then sent to the engine as a command if
 * one is attached, so values set earlier are delivered on attaching. The field readers at the end
 * resolve JSON references through the mixer store of the world's audio engine.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

#include "engine/audio/AudioEffect.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"

namespace Engine {

// A mixer based at bus 4 gives its group 2 bus 6. The base is tested before adding, because a
// detached mixer's -1 plus 2 would otherwise pass for bus 1.
int AudioMixerGroup::busIndex() const {
    int base = _mixer ? _mixer->busBase() : -1;
    return base < 0 ? -1 : base + _index;
}

namespace {

// Shared by the whole recursion, so that group indices run on across branches and a name exposed
// twice is noticed even in distant groups.
struct ParseState {
    MixerLayout layout;
    std::map<std::string, std::tuple<int, int, int, float>> exposed;  // group, effect, slot, value
    LoadContext& ctx;
};

// A number, or { "exposed": "Name", "value": resting }.
float ReadParam(const nlohmann::json& v, ParseState& st, int group, int effect, int slot) {
    if (v.is_number()) return v.get<float>();
    // The size test refuses extra members beside the two expected ones. The reads below rely on
    // Fail throwing.
    if (!v.is_object() || !v.contains("exposed") || !v["exposed"].is_string() || !v.contains("value") ||
        !v["value"].is_number() || v.size() != 2) {
        st.ctx.Fail("expected a number or { \"exposed\": \"name\", \"value\": number }");
    }
    std::string name = v["exposed"].get<std::string>();
    if (name.empty()) st.ctx.Fail("an exposed parameter needs a name");
    if (st.exposed.count(name)) st.ctx.Fail("parameter \"" + name + "\" is exposed twice");
    float value = v["value"].get<float>();
    // The resting value goes two ways: returned into the layout that the bus is built from, and
    // kept here so that GetFloat can answer before any SetFloat.
    st.exposed[name] = {group, effect, slot, value};
    return value;
}

// Appends the group itself, then recurses into its children, so a parent's index is lower than
// those of its descendants. Master with children Music (itself holding Drums) and Sounds gives
// indices 0, 1, 2, 3 and parents -1, 0, 1, 0. Parse and the renderer's backward walk over the
// buses both depend on this order.
void ReadGroup(const nlohmann::json& g, int parent, ParseState& st) {
    LoadContext& ctx = st.ctx;
    if (!g.is_object()) ctx.Fail("expected a group object");
    for (auto it = g.begin(); it != g.end(); ++it) {
        if (it.key() != "name" && it.key() != "volume" && it.key() != "effects" && it.key() != "children") {
            LoadContext::Scope scope(ctx, it.key());
            ctx.Fail("unknown member of a mixer group");
        }
    }
    // The slot is taken before anything is read, because ReadParam records this index for exposed
    // parameters. The code keeps an index and not a reference, since the recursion grows the
    // vector and may move its elements.
    const int index = static_cast<int>(st.layout.groups.size());
    st.layout.groups.push_back({});
    {
        MixerLayout::Group group;
        ReadMember(g, "name", group.name, ctx, true);
        if (group.name.empty() || group.name.find('/') != std::string::npos) {
            LoadContext::Scope scope(ctx, "name");
            ctx.Fail("a group name is not empty and has no slash");
        }
        // Looks at the groups read so far in the whole mixer, not just siblings, because FindGroup
        // searches by bare name without a path.
        for (int i = 0; i < index; ++i) {
            if (st.layout.groups[i].name == group.name) {
                LoadContext::Scope scope(ctx, "name");
                ctx.Fail("two groups are named \"" + group.name + "\"");
            }
        }
        group.parent = parent;
        if (g.contains("volume")) {
            LoadContext::Scope scope(ctx, "volume");
            group.volumeDb = ReadParam(g["volume"], st, index, -1, 0);
        }
        // Stored before the effects are read, as those are appended straight to the stored group.
        st.layout.groups[index] = std::move(group);
    }
    if (g.contains("effects")) {
        LoadContext::Scope effectsScope(ctx, "effects");
        const auto& list = g["effects"];
        if (!list.is_array()) ctx.Fail("expected an array of effects");
        for (size_t e = 0; e < list.size(); ++e) {
            LoadContext::Scope scope(ctx, e);
            const auto& ej = list[e];
            if (!ej.is_object() || !ej.contains("type") || !ej["type"].is_string()) {
                ctx.Fail("expected { \"type\": \"LowPass|Echo|Reverb|Volume\", ... }");
            }
            MixerLayout::Effect effect;
            if (!AudioEffect::ParseType(ej["type"].get<std::string>(), effect.type)) {
                LoadContext::Scope typeScope(ctx, "type");
                ctx.Fail("unknown effect \"" + ej["type"].get<std::string>() + "\"");
            }
            const auto& params = AudioEffect::Params(effect.type);
            // Defaults fill the slots first, so omitted parameters keep them and the values stay
            // in the order of the effect's parameter table. With two parameters and just the
            // second written, the result is { default, written }.
            for (const auto& p : params) effect.params.push_back(p.defaultValue);
            for (auto it = ej.begin(); it != ej.end(); ++it) {
                if (it.key() == "type") continue;
                LoadContext::Scope paramScope(ctx, it.key());
                size_t slot = 0;
                while (slot < params.size() && it.key() != params[slot].name) ++slot;
                if (slot == params.size()) ctx.Fail("unknown parameter of " + ej["type"].get<std::string>());
                // The slot found by name is also what an exposed entry records, so a later
                // SetFloat reaches the same parameter without another name search.
                effect.params[slot] = ReadParam(it.value(), st, index, static_cast<int>(e), static_cast<int>(slot));
            }
            st.layout.groups[index].effects.push_back(std::move(effect));
        }
    }
    if (g.contains("children")) {
        LoadContext::Scope childrenScope(ctx, "children");
        const auto& list = g["children"];
        if (!list.is_array()) ctx.Fail("expected an array of groups");
        for (size_t c = 0; c < list.size(); ++c) {
            LoadContext::Scope scope(ctx, c);
            ReadGroup(list[c], index, st);
        }
    }
}

}  // namespace

std::shared_ptr<AudioMixer> AudioMixer::Parse(const std::string& name, const nlohmann::json& doc, LoadContext& ctx) {
    if (!doc.is_object() || !doc.contains("master") || doc.size() != 1) ctx.Fail("expected { \"master\": { ... } }");
    ParseState st{{}, {}, ctx};
    {
        LoadContext::Scope scope(ctx, "master");
        ReadGroup(doc["master"], -1, st);
    }
    auto mixer = std::make_shared<AudioMixer>();
    mixer->_name = name;
    for (size_t i = 0; i < st.layout.groups.size(); ++i) {
        auto g = std::make_unique<AudioMixerGroup>();
        g->_name = st.layout.groups[i].name;
        g->_mixer = mixer.get();
        g->_index = static_cast<int>(i);
        int parent = st.layout.groups[i].parent;
        // The parent is already in the list because groups are stored parents first. The raw
        // pointer stays valid as the vector grows, since the groups live behind unique pointers.
        g->_parent = parent >= 0 ? mixer->_groups[static_cast<size_t>(parent)].get() : nullptr;
        mixer->_groups.push_back(std::move(g));
    }
    for (const auto& [param, where] : st.exposed) {
        auto [group, effect, slot, value] = where;
        mixer->_exposed[param] = Exposed{group, effect, slot, value, false};
    }
    // Moved only after the loops above have read it. From here on the layout is constant and
    // shared, so later changes live in the exposed table and not in the layout.
    mixer->_layout = std::make_shared<const MixerLayout>(std::move(st.layout));
    return mixer;
}

AudioMixer::~AudioMixer() = default;

bool AudioMixer::SetFloat(const std::string& name, float value) {
    auto it = _exposed.find(name);
    if (it == _exposed.end()) {
        // The insert succeeds just the first time a name is seen, which limits the warning to one.
        // GetFloat uses the same set, so a name reported by either is quiet in both.
        if (_unknownLogged.insert(name).second) {
            Log::Warning("Audio", "mixer \"" + _name + "\" has no exposed parameter \"" + name + "\"");
        }
        return false;
    }
    if (!std::isfinite(value)) {
        // A NaN on a bus would silence everything mixed after it.
        if (!it->second.warned) {
            it->second.warned = true;
            Log::Warning("Audio", "mixer \"" + _name + "\": refused a value that is not finite for \"" + name + "\"");
        }
        return false;
    }
    // Stored even when no engine is attached; Attach sends it later.
    it->second.value = value;
    Send(it->second);
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& value) {
    auto it = _exposed.find(name);
    if (it == _exposed.end()) {
        if (_unknownLogged.insert(name).second) {
            Log::Warning("Audio", "mixer \"" + _name + "\" has no exposed parameter \"" + name + "\"");
        }
        return false;
    }
    value = it->second.value;
    return true;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::master() {
    // The pointer shares ownership of the mixer while pointing at the group, so holding a group
    // keeps the whole mixer alive. This needs the mixer itself to be held by a shared pointer, as
    // Parse returns it.
    return std::shared_ptr<AudioMixerGroup>(shared_from_this(), _groups.front().get());
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(const std::string& name) {
    for (auto& g : _groups) {
        if (g->name() == name) return std::shared_ptr<AudioMixerGroup>(shared_from_this(), g.get());
    }
    return nullptr;
}

void AudioMixer::Attach(AudioEngine* engine, int busBase) {
    _engine = engine;
    _busBase = busBase;
    // Buses are built from the layout, which knows just the resting values. A volume resting at 0
    // and set to -12 before attaching would play at 0 without this resend.
    for (const auto& [name, param] : _exposed) Send(param);
}

void AudioMixer::Detach() {
    _engine = nullptr;
    _busBase = -1;
}

void AudioMixer::Send(const Exposed& param) {
    if (!_engine) return;
    AudioCommand c;
    c.kind = AudioCommand::Kind::SetParam;
    c.bus = _busBase + param.group;
    c.effect = param.effect;
    c.slot = param.slot;
    c.value = param.value;
    _engine->Push(std::move(c));
}

void FieldTraits<std::shared_ptr<AudioMixer>>::Read(const nlohmann::json& v, std::shared_ptr<AudioMixer>& out,
                                                   LoadContext& ctx) {
    // Cleared first, so a null or a failed read does not leave the earlier mixer in place.
    out.reset();
    if (v.is_null()) return;
    if (!v.is_object() || v.size() != 1 || !v.contains("mixer") || !v["mixer"].is_string()) {
        ctx.Fail("expected { \"mixer\": \"id\" }");
    }
    try {
        out = AudioEngine::For(ctx.world()).mixers().Get(v["mixer"].get<std::string>());
    } catch (const LoadError& e) {
        // Raised again through this context, so the failure is reported for the field holding the
        // reference, with the store's own message kept inside.
        ctx.Fail(std::string("bad mixer: ") + e.what());
    }
}

void FieldTraits<std::shared_ptr<AudioMixerGroup>>::Read(const nlohmann::json& v,
                                                        std::shared_ptr<AudioMixerGroup>& out, LoadContext& ctx) {
    out.reset();
    if (v.is_null()) return;
    if (!v.is_object() || v.size() != 1 || !v.contains("mixerGroup") || !v["mixerGroup"].is_string()) {
        ctx.Fail("expected { \"mixerGroup\": \"mixer/group\" }");
    }
    try {
        out = AudioEngine::For(ctx.world()).mixers().GetGroup(v["mixerGroup"].get<std::string>());
    } catch (const LoadError& e) {
        ctx.Fail(std::string("bad mixer group: ") + e.what());
    }
}

} // namespace Engine
