#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/animation/AnimationEvent.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

// One parameter change made on an animator, kept so tests can see what game code asked for.
struct AnimatorCall {
    enum class Kind { SetTrigger, ResetTrigger, SetBool, SetFloat, SetInteger };
    Kind kind = Kind::SetTrigger;
    int id = 0;
    std::string name; // empty when set by id and the animator has never seen the name
    float floatValue = 0.0f;
    int intValue = 0;
    bool boolValue = false;
};

// An animation event placed on a state's time line: sent once each time the state's play time reaches
// `time` (seconds, scaled by the animator's `speed`).
struct AnimatorStateEvent {
    float time = 0.0f;
    std::string functionName;
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;
};

// Holds animator parameters and a named-state machine without any skinning. Parameters are made on
// first use; names and their StringToHash ids address the same parameter. States come from content:
// `states` lists their names (the first is the default, entered on the first update after the
// animator is enabled) and `transitions` maps a trigger to the state it leads to; a set trigger is
// consumed by its transition on the animator's next update. `stateEvents` gives states their event
// time lines; play time starts at 0 on the update that enters the state, where events at 0 are sent.
class Animator : public Component {
public:
    enum class ParameterType { Float, Int, Bool, Trigger };

    std::vector<std::string> states;
    std::map<std::string, std::string> transitions; // trigger name -> state name
    std::map<std::string, std::vector<AnimatorStateEvent>> stateEvents; // state name -> its events
    float speed = 1.0f;

    static void RegisterFields(TypeBinding<Animator>& b);

    // A stable 32-bit hash of the name: the same in every run.
    static int StringToHash(const std::string& name);

    void SetTrigger(const std::string& name);
    void SetTrigger(int id);
    void ResetTrigger(const std::string& name);
    void ResetTrigger(int id);
    void SetBool(const std::string& name, bool value);
    void SetBool(int id, bool value);
    void SetFloat(const std::string& name, float value);
    void SetFloat(int id, float value);
    void SetInteger(const std::string& name, int value);
    void SetInteger(int id, int value);
    // Unknown parameters, or ones of another type, read as zero / false. GetBool reads triggers too.
    float GetFloat(const std::string& name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int id) const;
    bool GetBool(const std::string& name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int id) const;
    int GetInteger(const std::string& name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int id) const;
    bool HasParameter(const std::string& name) const { return _parameters.count(StringToHash(name)) != 0; }

    // Enters a state at once (headless there is no blend, so CrossFade is the same cut). A name not in
    // a non-empty `states` list is refused with a warning.
    bool Play(const std::string& stateName);
    bool CrossFade(const std::string& stateName, float transitionDuration);
    const std::string& currentState() const { return _current; }
    // Seconds the current state has played, scaled by `speed`.
    float stateTime() const { return _stateTime; }
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex = 0) const;

    // True when a state is named so, or sits inside a sub-state machine of that dotted name.
    bool HasStateOrMachine(const std::string& name) const;
    // Attaches a behaviour to a state or a sub-state machine, by full dotted name.
    void AddBehaviour(const std::string& stateOrMachine, std::shared_ptr<StateMachineBehaviour> behaviour);
    template <class T> T* GetBehaviour() const;

    // Sends an animation event to the receivers on this animator's object; returns how many handled it.
    int FireEvent(const AnimationEvent& event);

    // Every parameter call in order, and every state entered in order.
    const std::vector<AnimatorCall>& history() const { return _history; }
    const std::vector<std::string>& stateHistory() const { return _stateHistory; }
    void ClearHistory();

    void OnEnable() override;
    void Update() override;

private:
    struct Parameter {
        ParameterType type = ParameterType::Float;
        float floatValue = 0.0f;
        int intValue = 0;
        bool boolValue = false;
    };
    Parameter& Write(int id, const std::string& name, ParameterType type);
    void Record(AnimatorCall::Kind kind, int id, const std::string& name, float f, int i, bool b);
    void Enter(const std::string& stateName);
    void Notify(const std::string& previous, const std::string& next);
    void BeginTimeLine();
    void SendDueEvents();

    std::unordered_map<int, Parameter> _parameters;
    std::unordered_map<int, std::string> _names;
    std::vector<std::pair<std::string, std::shared_ptr<StateMachineBehaviour>>> _behaviours;
    std::vector<AnimatorCall> _history;
    std::vector<std::string> _stateHistory;
    std::vector<std::string> _pendingEntries;
    std::string _current;
    std::vector<size_t> _eventOrder; // the current state's events by time
    size_t _nextEvent = 0;
    float _stateTime = 0.0f;
    unsigned _entries = 0;
    bool _justEntered = false;
    bool _enterDefault = false;
    bool _notifying = false;
};

template <class T> T* Animator::GetBehaviour() const {
    for (auto& entry : _behaviours) {
        if (auto* t = dynamic_cast<T*>(entry.second.get())) return t;
    }
    return nullptr;
}

} // namespace Engine
