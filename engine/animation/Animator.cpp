/*
 * Keeps typed parameters and a current state name, and steps them without drawing anything.
 * Setters go through Write, which stores the value under the name's hash, and then Record, which
 * logs the call. Play, a consumed trigger and the default entry change state through Enter, which
 * restarts the event time line and then notifies behaviours. Update runs in a fixed order: default
 * entry, at most one transition, the clock, then due events. Handlers and behaviours may call back
 * into the animator, so entries are queued and event sending checks for a new entry after each
 * event.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/BehaviourRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cstdint>

namespace Engine {

void Animator::RegisterFields(TypeBinding<Animator>& b) {
    b.Field("states", &Animator::states);
    b.Field("transitions", &Animator::transitions);
    b.Field("speed", &Animator::speed);
    b.Field("stateEvents", [](Animator& animator, const nlohmann::json& v, LoadContext& ctx) {
        if (!v.is_object()) ctx.Fail("expected an object of state name -> [ { \"time\", \"functionName\" } ]");
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string state = it.key();
            LoadContext::Scope stateScope(ctx, state);
            if (!it->is_array()) ctx.Fail("expected an array of events");
            // Events are appended in content order. BeginTimeLine sorts indices into this list, so
            // content need not list them by time.
            std::vector<AnimatorStateEvent>& events = animator.stateEvents[state];
            for (size_t i = 0; i < it->size(); ++i) {
                LoadContext::Scope scope(ctx, i);
                const nlohmann::json& entry = (*it)[i];
                if (!entry.is_object()) ctx.Fail("expected { \"time\", \"functionName\" }");
                AnimatorStateEvent event;
                ReadMember(entry, "time", event.time, ctx, true);
                ReadMember(entry, "functionName", event.functionName, ctx, true);
                ReadMember(entry, "intParameter", event.intParameter, ctx);
                ReadMember(entry, "floatParameter", event.floatParameter, ctx);
                ReadMember(entry, "stringParameter", event.stringParameter, ctx);
                // Written as a negated comparison so that NaN is refused along with negative
                // times.
                if (!(event.time >= 0.0f)) ctx.Fail("an event's time must be 0 or more");
                if (event.functionName.empty()) ctx.Fail("an event needs a functionName");
                events.push_back(std::move(event));
            }
            // The state name is captured by value, since the loop's own copy is gone by the time a
            // deferred check runs.
            ctx.Defer([&animator, state, &ctx] {
                if (!animator.HasStateOrMachine(state)) ctx.Fail("unknown animator state \"" + state + "\"");
            });
        }
    });
    b.Field("behaviours", [](Animator& animator, const nlohmann::json& v, LoadContext& ctx) {
        if (!v.is_array()) ctx.Fail("expected an array of { \"state\", \"type\", \"fields\" }");
        for (size_t i = 0; i < v.size(); ++i) {
            LoadContext::Scope scope(ctx, i);
            const nlohmann::json& entry = v[i];
            if (!entry.is_object()) ctx.Fail("expected { \"state\", \"type\", \"fields\" }");
            std::string state;
            std::string type;
            ReadMember(entry, "state", state, ctx, true);
            ReadMember(entry, "type", type, ctx, true);
            const BehaviourRegistry::Factory* factory = BehaviourRegistry::Find(type);
            // The factory pointer is dereferenced further down, so this branch relies on Fail not
            // returning.
            if (!factory) {
                LoadContext::Scope typeScope(ctx, "type");
                ctx.Fail("unknown state behaviour \"" + type + "\"");
            }
            // Stands in for a missing "fields" member, so the factory gets an object either way; a
            // member of another type fails instead.
            static const nlohmann::json noFields = nlohmann::json::object();
            auto it = entry.find("fields");
            std::shared_ptr<StateMachineBehaviour> behaviour;
            {
                LoadContext::Scope fieldsScope(ctx, "fields");
                if (it != entry.end() && !it->is_object()) ctx.Fail("expected an object");
                behaviour = (*factory)(it != entry.end() ? *it : noFields, ctx);
            }
            animator.AddBehaviour(state, behaviour);
            // The states may be read after this field, so the name is checked once the object is whole.
            LoadContext::Scope stateScope(ctx, "state");
            ctx.Defer([&animator, state, &ctx] {
                if (!animator.HasStateOrMachine(state)) ctx.Fail("unknown animator state \"" + state + "\"");
            });
        }
    });
}

// The character after the prefix must be a dot, so "Combat" matches the state "Combat.Idle" but
// not "CombatIdle". The size test comes first and keeps the index of that character inside the
// string.
bool Animator::HasStateOrMachine(const std::string& name) const {
    for (const std::string& s : states) {
        if (s == name) return true;
        if (s.size() > name.size() && s.compare(0, name.size(), name) == 0 && s[name.size()] == '.') return true;
    }
    return false;
}

int Animator::StringToHash(const std::string& name) {
    // FNV-1a: fixed constants, so ids cached by game code hold across runs.
    uint32_t hash = 2166136261u;
    // Bytes are taken as unsigned so that non-ASCII names hash alike whether or not plain char is
    // signed. The unsigned product wraps by definition, and the resulting id may be negative.
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

// Finds or makes the parameter and sets its type, leaving the value to the caller. A non-empty
// name is remembered first, so the warning here and later calls by id can show it. The returned
// reference points into the map.
Animator::Parameter& Animator::Write(int id, const std::string& name, ParameterType type) {
    if (!name.empty()) _names[id] = name;
    auto [it, made] = _parameters.try_emplace(id);
    // A parameter made just now still has the default Float type, so it must not count as a change
    // of type.
    if (!made && it->second.type != type) {
        auto known = _names.find(id);
        Log::Warning("animation", "animator parameter \"" +
                                      (known == _names.end() ? std::to_string(id) : known->second) +
                                      "\" on \"" + gameObject().name + "\" changes its type");
        // Clears the values of the old type too: a Float of 2.5 rewritten as a Bool and later as a
        // Float again does not bring 2.5 back.
        it->second = Parameter{};
    }
    it->second.type = type;
    return it->second;
}

// Logs one setter call, with unused value slots passed as zero or false. A call by id takes its
// name from an earlier call by name, if there was one; entries already logged are not filled in
// afterwards.
void Animator::Record(AnimatorCall::Kind kind, int id, const std::string& name, float f, int i, bool b) {
    AnimatorCall call{kind, id, name, f, i, b};
    if (call.name.empty()) {
        auto known = _names.find(id);
        if (known != _names.end()) call.name = known->second;
    }
    _history.push_back(std::move(call));
}

// Raises the flag and leaves it up until a transition in Update consumes it or ResetTrigger lowers
// it. Setting it twice before an update still gives one transition, though the history holds both
// calls.
void Animator::SetTrigger(const std::string& name) {
    int id = StringToHash(name);
    Write(id, name, ParameterType::Trigger).boolValue = true;
    Record(AnimatorCall::Kind::SetTrigger, id, name, 0, 0, true);
}
// The empty name tells Write to keep whatever name is already known for this id.
void Animator::SetTrigger(int id) {
    Write(id, "", ParameterType::Trigger).boolValue = true;
    Record(AnimatorCall::Kind::SetTrigger, id, "", 0, 0, true);
}
// Lowers the flag before Update has consumed it. For an unknown name this still makes the
// parameter, so HasParameter is true afterwards.
void Animator::ResetTrigger(const std::string& name) {
    int id = StringToHash(name);
    Write(id, name, ParameterType::Trigger).boolValue = false;
    Record(AnimatorCall::Kind::ResetTrigger, id, name, 0, 0, false);
}
void Animator::ResetTrigger(int id) {
    Write(id, "", ParameterType::Trigger).boolValue = false;
    Record(AnimatorCall::Kind::ResetTrigger, id, "", 0, 0, false);
}
void Animator::SetBool(const std::string& name, bool value) {
    int id = StringToHash(name);
    Write(id, name, ParameterType::Bool).boolValue = value;
    Record(AnimatorCall::Kind::SetBool, id, name, 0, 0, value);
}
void Animator::SetBool(int id, bool value) {
    Write(id, "", ParameterType::Bool).boolValue = value;
    Record(AnimatorCall::Kind::SetBool, id, "", 0, 0, value);
}
void Animator::SetFloat(const std::string& name, float value) {
    int id = StringToHash(name);
    Write(id, name, ParameterType::Float).floatValue = value;
    Record(AnimatorCall::Kind::SetFloat, id, name, value, 0, false);
}
void Animator::SetFloat(int id, float value) {
    Write(id, "", ParameterType::Float).floatValue = value;
    Record(AnimatorCall::Kind::SetFloat, id, "", value, 0, false);
}
void Animator::SetInteger(const std::string& name, int value) {
    int id = StringToHash(name);
    Write(id, name, ParameterType::Int).intValue = value;
    Record(AnimatorCall::Kind::SetInteger, id, name, 0, value, false);
}
void Animator::SetInteger(int id, int value) {
    Write(id, "", ParameterType::Int).intValue = value;
    Record(AnimatorCall::Kind::SetInteger, id, "", 0, value, false);
}

// The type is compared as well as the id, so an Int parameter holding 3 reads as 0 here, not as
// 3.0.
float Animator::GetFloat(int id) const {
    auto it = _parameters.find(id);
    return it != _parameters.end() && it->second.type == ParameterType::Float ? it->second.floatValue : 0.0f;
}
bool Animator::GetBool(int id) const {
    auto it = _parameters.find(id);
    if (it == _parameters.end()) return false;
    return (it->second.type == ParameterType::Bool || it->second.type == ParameterType::Trigger) &&
           it->second.boolValue;
}
int Animator::GetInteger(int id) const {
    auto it = _parameters.find(id);
    return it != _parameters.end() && it->second.type == ParameterType::Int ? it->second.intValue : 0;
}

// An empty state list accepts any name. Playing the current state again is a fresh entry: its time
// line restarts and its behaviours are notified.
bool Animator::Play(const std::string& stateName) {
    if (!states.empty() && std::find(states.begin(), states.end(), stateName) == states.end()) {
        Log::Warning("animation",
                     "animator on \"" + gameObject().name + "\" has no state \"" + stateName + "\"");
        return false;
    }
    // An explicit choice made after enabling cancels the waiting default entry, which would
    // otherwise replace this state on the next update.
    _enterDefault = false;
    Enter(stateName);
    return true;
}

bool Animator::CrossFade(const std::string& stateName, float transitionDuration) {
    (void)transitionDuration;
    return Play(stateName);
}

// For "Base.Run" the full hash covers the whole name and the short hash covers "Run". A name
// without a dot gives the same value for both.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
    (void)layerIndex;
    AnimatorStateInfo info;
    info.name = _current;
    info.fullPathHash = StringToHash(_current);
    size_t dot = _current.rfind('.');
    info.shortNameHash = StringToHash(dot == std::string::npos ? _current : _current.substr(dot + 1));
    return info;
}

void Animator::AddBehaviour(const std::string& stateOrMachine,
                            std::shared_ptr<StateMachineBehaviour> behaviour) {
    // Null is dropped here because Notify calls the stored pointers without checking them.
    if (!behaviour) return;
    _behaviours.emplace_back(stateOrMachine, std::move(behaviour));
}

int Animator::FireEvent(const AnimationEvent& event) {
    return AnimationEvent::Send(gameObject(), event);
}

// Empties the logs alone; parameters, known names and the current state stay as they are.
void Animator::ClearHistory() {
    _history.clear();
    _stateHistory.clear();
}

// The entry itself waits for Update, which leaves room for a Play call in between. Enabling again
// later asks for the default state again, while parameter values are kept.
void Animator::OnEnable() {
    _enterDefault = true;
}

void Animator::Update() {
    if (_enterDefault) {
        _enterDefault = false;
        if (!states.empty()) Enter(states.front());
    }
    // One transition per update, as a state machine takes one step at a time.
    for (auto& [trigger, target] : transitions) {
        // Transitions are tried in the map's order, by trigger name, whatever the current state
        // is. With "attack" and "jump" both set, "attack" is taken now and "jump" stays set for
        // the next update.
        auto it = _parameters.find(StringToHash(trigger));
        if (it == _parameters.end() || it->second.type != ParameterType::Trigger || !it->second.boolValue)
            continue;
        // Lowered before entering, so a behaviour that sets the same trigger during its
        // notification keeps it for the next update.
        it->second.boolValue = false;
        Enter(target);
        break;
    }
    // A state's time starts on the update that enters it, so its events at 0 go out with the entry.
    if (_justEntered) {
        _justEntered = false;
    } else if (!_current.empty()) {
        // With a speed of 2 and a step of 0.5 seconds, the state's time moves on by 1.
        _stateTime += Time::deltaTime() * speed;
    }
    SendDueEvents();
}

// Sends the events whose time has been reached, in time order. A long step can cover several:
// moving from 0.1 to 0.9 sends those at 0.3 and 0.8 in one call.
void Animator::SendDueEvents() {
    if (_nextEvent >= _eventOrder.size()) return;
    auto found = stateEvents.find(_current);
    if (found == stateEvents.end()) return;
    // The entry count is compared instead of the state name, because a receiver may enter the same
    // state again and that also restarts the time line.
    const unsigned entry = _entries;
    // The second test guards the index in case the public event list has become shorter since the
    // order was built.
    while (_nextEvent < _eventOrder.size() && _eventOrder[_nextEvent] < found->second.size()) {
        const AnimatorStateEvent& due = found->second[_eventOrder[_nextEvent]];
        if (due.time > _stateTime) break;
        // Advanced before sending, so the event is already marked as sent when its receivers run.
        // Once they return, a restarted time line has its own index, which must not be changed
        // here.
        ++_nextEvent;
        AnimationEvent event;
        event.functionName = due.functionName;
        event.intParameter = due.intParameter;
        event.floatParameter = due.floatParameter;
        event.stringParameter = due.stringParameter;
        FireEvent(event);
        // A receiver that changed the state started the new state's own time line.
        if (_entries != entry) return;
    }
}

// Resets the clock and builds the sending order for the current state, so it must run after
// _current is set. Events added to the list later in this stay are not in the order and wait for
// the next entry.
void Animator::BeginTimeLine() {
    ++_entries;
    _stateTime = 0.0f;
    _justEntered = true;
    _nextEvent = 0;
    _eventOrder.clear();
    auto found = stateEvents.find(_current);
    if (found == stateEvents.end()) return;
    const std::vector<AnimatorStateEvent>& events = found->second;
    for (size_t i = 0; i < events.size(); ++i) _eventOrder.push_back(i);
    // A stable sort keeps content order for equal times: times 0.5, 0, 0.5 give the order 1, 0, 2.
    std::stable_sort(_eventOrder.begin(), _eventOrder.end(),
                     [&events](size_t a, size_t b) { return events[a].time < events[b].time; });
}

// The outermost call drains the queue, and nested calls just add to it. If a behaviour of A plays
// B while A is being entered, the queue becomes A, B: the rest of A's behaviours hear of A first,
// then B is entered with A as its previous state. The nested Play has already returned true by
// then, with A still current.
void Animator::Enter(const std::string& stateName) {
    // A behaviour that enters another state from its own notification gets it after the current one.
    _pendingEntries.push_back(stateName);
    if (_notifying) return;
    _notifying = true;
    // Walked by index because notifications may append and reallocate the vector, which would
    // invalidate iterators.
    for (size_t i = 0; i < _pendingEntries.size(); ++i) {
        std::string previous = _current;
        _current = _pendingEntries[i];
        _stateHistory.push_back(_current);
        // Comes before the notifications, so behaviours see the new state with its time at 0.
        BeginTimeLine();
        Notify(previous, _current);
    }
    _pendingEntries.clear();
    _notifying = false;
}

namespace {
// "A.B.C" -> {"A", "A.B"}: the sub-state machines that enclose the state, outermost first.
std::vector<std::string> EnclosingMachines(const std::string& state) {
    std::vector<std::string> out;
    for (size_t dot = state.find('.'); dot != std::string::npos; dot = state.find('.', dot + 1)) {
        out.push_back(state.substr(0, dot));
    }
    return out;
}
// True for strict nesting: "A.B" is inside "A", but "A" is not inside itself and "AB" is not
// inside "A".
bool Inside(const std::string& state, const std::string& machine) {
    return state.size() > machine.size() && state.compare(0, machine.size(), machine) == 0 &&
           state[machine.size()] == '.';
}
} // namespace

// Tells newly entered machines first, outermost to innermost, and then the behaviours of the state
// and its enclosing machines in the order they were attached.
void Animator::Notify(const std::string& previous, const std::string& next) {
    // A copy: a behaviour may attach others; they hear from the next entry on.
    auto behaviours = _behaviours;
    AnimatorStateInfo info = GetCurrentAnimatorStateInfo(0);
    std::vector<std::string> machines = EnclosingMachines(next);
    // Plain references below, not structured bindings: clang 14 lets no lambda capture those.
    for (const std::string& machine : machines) {
        // A machine that already held the previous state is not entered again. Going from "A.B.x"
        // to "A.C.y" skips "A" and reports "A.C".
        if (Inside(previous, machine)) continue;
        for (auto& entry : behaviours) {
            if (entry.first != machine) continue;
            auto& behaviour = entry.second;
            World::Guard("OnStateMachineEnter",
                         [&] { behaviour->OnStateMachineEnter(*this, StringToHash(machine)); });
        }
    }
    for (auto& entry : behaviours) {
        const std::string& owner = entry.first;
        // A behaviour on an enclosing machine hears each state entry within it, including moves
        // between two of its states that bring no machine entry.
        bool own = owner == next || std::find(machines.begin(), machines.end(), owner) != machines.end();
        if (!own) continue;
        auto& behaviour = entry.second;
        World::Guard("OnStateEnter", [&] { behaviour->OnStateEnter(*this, info, 0); });
    }
}

} // namespace Engine
