#include "engine/platform/NativeBridge.h"

#include "engine/core/Log.h"
#include "engine/platform/AdMediation.h"
#include "engine/platform/AdQuality.h"
#include "engine/platform/AttributionSdk.h"
#include "engine/platform/HeaderBidding.h"
#include "engine/platform/Messages.h"
#include "engine/time/Time.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <variant>

namespace Engine {

namespace {

using Type = NativeArg::Type;
// What a caller expects back. Each value pairs with one alternative of Answer, Void with
// monostate; an answer holding another alternative than its member declares would make std::get
// throw in the typed wrappers.
enum class Returns { Void, String, Int, Bool, Object };
using Answer = std::variant<std::monostate, std::string, int32_t, bool, NativeObject>;

// The stand-in's only objects: the game's activity and its view.
constexpr int32_t ActivityHandle = 1;
constexpr int32_t ViewHandle = 2;

// Filled by position in Simulated, so the order of the fields matters. The instance flag comes
// last, which lets static members leave it out.
struct Member {
    bool field = false;
    Returns returns = Returns::Void;
    std::vector<Type> params;
    std::function<Answer(const std::vector<NativeArg>&)> answer;
    bool instance = false;
};

struct State {
    NativeSettings settings;
    std::mt19937 rng{0};
    std::vector<NativeCall> calls;
    std::map<std::string, std::string> crashKeys;
    std::string sessionId;
    // Stays at -1 until a lookup has been made, because 0 could be a real frame.
    int64_t lookupFrame = -1;  // frame of the last determineAdvertisingInfo
    int32_t startTimestamp = 0;
    std::string eventLog;
};

// Yields the Unix second at which the app started, not the present one: a clock of 1000.7 after
// 5.2 seconds of running gives 995.5, floored to 995. The clamp comes before the cast because
// converting a double outside the int32_t range is undefined.
int32_t DeviceSecondNow() {
    double start = std::floor(Time::deviceClockUnix() - Time::realtimeSinceStartupAsDouble());
    start = std::clamp(start, 0.0, static_cast<double>(std::numeric_limits<int32_t>::max()));
    return static_cast<int32_t>(start);
}

State& S() {
    // Unconfigured, the stand-in still answers: default settings, seed 0, started at first use.
    static State state = [] {
        State s;
        s.startTimestamp = DeviceSecondNow();
        return s;
    }();
    return state;
}

// Builds a random version 4 UUID from four draws of the generator. Bytes are taken from each word
// by shifting, low byte first, so a seed gives the same id whatever the machine's byte order.
std::string NewSessionId(std::mt19937& rng) {
    unsigned char bytes[16];
    for (int i = 0; i < 16; i += 4) {
        uint32_t word = rng();
        for (int b = 0; b < 4; ++b) bytes[i + b] = static_cast<unsigned char>(word >> (8 * b));
    }
    // The upper half of byte 6 holds the version and the top two bits of byte 8 the variant: 0xAB
    // becomes 0x4B in the first, 0xFF becomes 0xBF in the second.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    std::string out;
    char hex[3];
    for (int i = 0; i < 16; ++i) {
        // Dashes before these bytes group the digits as 8-4-4-4-12.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
        out += hex;
    }
    return out;
}

// Stores the arguments' full text for Calls, while the log line gets the masked form from LogText.
// Every simulated access, SDK call and delivered consent message is recorded here, stamped with
// the frame in which it happens.
void Record(NativeCall::Kind kind, const std::string& className, const std::string& member,
            const std::vector<NativeArg>& args) {
    NativeCall call;
    call.frame = Time::frameCount();
    call.kind = kind;
    call.className = className;
    call.member = member;
    for (const NativeArg& arg : args) call.args.push_back(arg.Text());
    S().calls.push_back(std::move(call));
    // Checked after the call is stored, so the record does not depend on the log level; only the
    // work of building the line is saved.
    if (Log::GetLevel() > LogLevel::Debug) return;
    std::string line = className + "." + member + "(";
    for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + args[i].LogText();
    Log::Debug("Native", line + ")");
}

Answer None(const std::vector<NativeArg>&) { return std::monostate{}; }

// Appends one JSON object per line to the event log, or does nothing when no path is set. Indexing
// the arguments needs no check here, since Invoke has already matched them against the three
// declared strings.
Answer SendEvent(const std::vector<NativeArg>& args) {
    const std::string& path = S().eventLog;
    if (path.empty()) return std::monostate{};
    nlohmann::ordered_json line;
    line["frame"] = Time::frameCount();
    line["realtime"] = Time::realtimeSinceStartupAsDouble();
    line["name"] = args[0].Text();
    // Parsing with exceptions off returns a discarded value for bad JSON, and the raw text is then
    // kept as a string. An envelope of {"a":1} is nested as an object, while {"a": is written as
    // quoted text.
    auto envelope = nlohmann::ordered_json::parse(args[1].Text(), nullptr, false);
    if (envelope.is_discarded()) line["envelope"] = args[1].Text();
    else line["envelope"] = std::move(envelope);
    line["fps"] = args[2].Text();
    // Opened anew for each event in append mode, so lines from earlier events, or an earlier run,
    // are kept.
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    // Forces the buffered line out now, so a failed write shows in the stream state tested next. A
    // failure is logged but not passed to the caller.
    out.flush();
    if (!out) Log::Error("Native", "cannot append to the event log " + path);
    return std::monostate{};
}

Answer ShowConsentPopup(const std::vector<NativeArg>&) {
    const auto& consent = S().settings.consent;
    // With no status configured the popup is never answered, so a caller waiting for the callback
    // keeps waiting.
    if (!consent.status) return std::monostate{};
    std::string status = *consent.status;
    // The status is copied at the time of the call, so later settings do not change the answer.
    // Receivers must register under exactly this method name.
    Messages::SendAfterFrames(consent.afterFrames, NativeBridge::MessageObject, "GooleCMPCallback", status,
                              [status] {
                                  // Recorded from the delivery hook, so the entry carries the
                                  // frame in which the message arrives rather than the one in
                                  // which the popup was asked for.
                                  Record(NativeCall::Kind::Message, NativeBridge::MessageObject,
                                         "GooleCMPCallback", {NativeArg(status)});
                              });
    return std::monostate{};
}

using Classes = std::map<std::string, std::map<std::string, Member>>;

// Built once, at first use, and not changed afterwards. The answers read the shared state when
// they run, so a new Configure takes effect without rebuilding the table. Members are keyed by
// name alone, which leaves room for one signature per name.
const Classes& Simulated() {
    static const Classes classes = [] {
        Classes c;
        auto& java = c[NativeBridge::HalvaneJavaClass];
        java["ShowGoogleCMPPopup"] = {false, Returns::Void, {}, ShowConsentPopup};
        // Each call makes a fresh session id and ignores its two arguments; until the first one,
        // getSessionId answers with an empty string.
        java["Init"] = {false, Returns::Void, {Type::String, Type::String}, [](const std::vector<NativeArg>&) {
                            S().sessionId = NewSessionId(S().rng);
                            return Answer{};
                        }};
        java["getSessionId"] = {false, Returns::String, {}, [](const std::vector<NativeArg>&) {
                                    return Answer{S().sessionId};
                                }};
        java["initializeFB"] = {false, Returns::Void, {}, None};
        java["showRatePopup"] = {false, Returns::Void, {}, None};
        java["SendEvent"] = {false, Returns::Void, {Type::String, Type::String, Type::String}, SendEvent};
        java["getInstallStore"] = {false, Returns::String, {}, [](const std::vector<NativeArg>&) {
                                       return Answer{S().settings.installStore};
                                   }};
        java["determineAdvertisingInfo"] = {false, Returns::Void, {}, [](const std::vector<NativeArg>&) {
                                                S().lookupFrame = Time::frameCount();
                                                return Answer{};
                                            }};
        // True while a lookup is under way. Started at frame 100 with lookupFrames 3, it reads
        // true in frames 100 to 102 and false from 103; with no lookup started it is false.
        java["CheckIdfa"] = {true, Returns::Bool, {}, [](const std::vector<NativeArg>&) {
                                 const int64_t start = S().lookupFrame;
                                 const int64_t now = Time::frameCount();
                                 return Answer{start >= 0 &&
                                               now < start + S().settings.advertisingId.lookupFrames};
                             }};
        // Does not wait for the lookup: the configured id can be read at any time, so callers that
        // care must test CheckIdfa first.
        java["IDFA"] = {true, Returns::String, {}, [](const std::vector<NativeArg>&) {
                            return Answer{S().settings.advertisingId.id};
                        }};

        auto& activity = c[NativeBridge::HalvaneActivityClass];
        activity["getApplicationStartTimestamp"] = {false, Returns::Int, {}, [](const std::vector<NativeArg>&) {
                                                        return Answer{S().startTimestamp};
                                                    }};

        auto& wrapper = c[NativeBridge::CrashPushWrapperClass];
        wrapper["WrapperNotifications"] = {false, Returns::Void, {}, None};
        wrapper["WrapperPushToken"] = {false, Returns::String, {}, [](const std::vector<NativeArg>&) {
                                           return Answer{S().settings.pushToken};
                                       }};
        wrapper["CrashReportCustomKey"] = {false, Returns::Void, {Type::String, Type::String},
                                           [](const std::vector<NativeArg>& args) {
                                               // Setting a key again replaces its value, so the map
                                               // holds the latest one while the call record holds
                                               // them all.
                                               S().crashKeys[args[0].Text()] = args[1].Text();
                                               return Answer{};
                                           }};
        // Needs an int64_t argument. A plain int such as 5 makes the signature "(int) void", which
        // does not match, and the call throws.
        wrapper["WrapperLevelEnd"] = {false, Returns::Void, {Type::Long}, None};
        wrapper["WrapperAdRevenue"] = {false, Returns::Void, {Type::String, Type::Double, Type::String, Type::String},
                                       None};

        auto& locale = c[NativeBridge::LocaleClass];
        locale["getDefault"] = {false, Returns::Void, {}, None};
        locale["getLanguage"] = {false, Returns::String, {}, [](const std::vector<NativeArg>&) {
                                     return Answer{S().settings.locale};
                                 }};

        auto& haptics = c[NativeBridge::HapticConstantsClass];
        // The value is captured by copy because the parameter is gone by the time the answer runs.
        auto constant = [](int32_t value) {
            return Member{true, Returns::Int, {}, [value](const std::vector<NativeArg>&) { return Answer{value}; }};
        };
        haptics["KEYBOARD_TAP"] = constant(3);
        haptics["VIRTUAL_KEY"] = constant(1);
        haptics["FLAG_IGNORE_GLOBAL_SETTING"] = constant(2);

        // Start of a chain: this static field gives the activity, its playerView field gives the
        // view, and the view takes performHapticFeedback. The class name inside each returned
        // object selects the class searched in the next step.
        c[NativeBridge::PlayerClass]["currentActivity"] = {
            true, Returns::Object, {}, [](const std::vector<NativeArg>&) {
                return Answer{NativeObject{NativeBridge::PlayerActivityClass, ActivityHandle}};
            }};
        c[NativeBridge::PlayerActivityClass]["playerView"] = {
            true, Returns::Object, {},
            [](const std::vector<NativeArg>&) { return Answer{NativeObject{NativeBridge::ViewClass, ViewHandle}}; },
            true};
        c[NativeBridge::ViewClass]["performHapticFeedback"] = {
            false, Returns::Bool, {Type::Int, Type::Int}, [](const std::vector<NativeArg>&) { return Answer{true}; },
            true};
        return c;
    }();
    return classes;
}

const char* TypeName(Type type) {
    switch (type) {
        case Type::String: return "String";
        case Type::Int: return "int";
        case Type::Long: return "long";
        case Type::Double: return "double";
        case Type::Bool: return "boolean";
    }
    return "?";
}

const char* ReturnName(Returns returns) {
    switch (returns) {
        case Returns::Void: return "void";
        case Returns::String: return "String";
        case Returns::Int: return "int";
        case Returns::Bool: return "boolean";
        case Returns::Object: return "Object";
    }
    return "?";
}

// Describes what the caller asked for, not what the member declares. A string and an int with a
// bool expected give "(String, int) boolean".
std::string Signature(const std::vector<NativeArg>& args, Returns returns) {
    std::string text = "(";
    for (size_t i = 0; i < args.size(); ++i) text += std::string(i ? ", " : "") + TypeName(args[i].type());
    return text + ") " + ReturnName(returns);
}

// self: the object of an instance member, null for a static one.
Answer Invoke(bool field, Returns returns, const std::string& className, const std::string& member,
              const std::vector<NativeArg>& args, const NativeObject* self = nullptr) {
    // Recorded ahead of every check, so calls that throw still appear in Calls.
    Record(field ? NativeCall::Kind::FieldRead : NativeCall::Kind::Call, className, member, args);
    const std::string name = className + "." + member;
    // Tested before the lookup, so a null object is reported as such and not as an unknown class
    // or member.
    if (self && !*self) throw NativeError("null object for " + name);
    const auto& classes = Simulated();
    auto cls = classes.find(className);
    if (cls == classes.end()) throw NativeError("native class not found: " + className);
    auto it = cls->second.find(member);
    const char* scope = self ? "instance " : "static ";
    // A name that exists as the other kind counts as absent: a method read as a field, or an
    // instance member used as a static one, is refused here.
    if (it == cls->second.end() || it->second.field != field || it->second.instance != (self != nullptr))
        throw NativeError(std::string("no ") + scope + (field ? "field " : "method ") + name);
    const Member& m = it->second;
    // Types must be equal, with no widening from int to long or double. The return type is
    // compared too, which is what lets the wrappers unpack the answer with std::get.
    bool matches = m.returns == returns && m.params.size() == args.size();
    for (size_t i = 0; matches && i < args.size(); ++i) matches = m.params[i] == args[i].type();
    if (!matches) throw NativeError("no " + std::string(scope) + (field ? "field " : "method ") + name + " of type " +
                                    Signature(args, returns));
    // Entries are full "Class.member" names. The list comes last, so a wrong name or signature
    // keeps its own error, and a failing member has no side effect because its answer never runs.
    const auto& failing = S().settings.failing;
    if (std::find(failing.begin(), failing.end(), name) != failing.end())
        throw NativeError(name + " failed (listed as failing in the native settings)");
    return m.answer(args);
}

}  // namespace

// Starts a fresh simulated device: calls, crash keys, session id and lookup are dropped and the
// start time is taken again. The event log path is carried over, so setting it before or after
// this call works equally.
void NativeBridge::Configure(const NativeSettings& settings, uint32_t seed) {
    State& s = S();
    const std::string eventLog = s.eventLog;
    s = State{};
    s.eventLog = eventLog;
    s.settings = settings;
    // The seed fixes both Draw and the session ids, which take from the same generator.
    s.rng.seed(seed);
    s.startTimestamp = DeviceSecondNow();
    AdMediation::Reset();
    HeaderBidding::Reset();
    AdQuality::Reset();
    AttributionSdk::Reset();
}

void NativeBridge::SetEventLog(const std::string& path) { S().eventLog = path; }

// The name need not be in the simulated table, and the list of failing members is not consulted.
void NativeBridge::RecordSdkCall(const std::string& sdk, const std::string& member,
                                 const std::vector<NativeArg>& args) {
    Record(NativeCall::Kind::Call, sdk, member, args);
}

// Advances the generator shared with session ids, so an extra draw before Init changes the id it
// makes.
uint32_t NativeBridge::Draw() { return static_cast<uint32_t>(S().rng()); }

const NativeSettings& NativeBridge::settings() { return S().settings; }

// Expects a void method: one that returns a value throws NativeError instead of having its result
// ignored.
void NativeBridge::CallStatic(const std::string& className, const std::string& method,
                              const std::vector<NativeArg>& args) {
    Invoke(false, Returns::Void, className, method, args);
}

std::string NativeBridge::CallStaticString(const std::string& className, const std::string& method,
                                           const std::vector<NativeArg>& args) {
    return std::get<std::string>(Invoke(false, Returns::String, className, method, args));
}

int32_t NativeBridge::CallStaticInt(const std::string& className, const std::string& method,
                                    const std::vector<NativeArg>& args) {
    return std::get<int32_t>(Invoke(false, Returns::Int, className, method, args));
}

bool NativeBridge::GetStaticBool(const std::string& className, const std::string& field) {
    return std::get<bool>(Invoke(true, Returns::Bool, className, field, {}));
}

std::string NativeBridge::GetStaticString(const std::string& className, const std::string& field) {
    return std::get<std::string>(Invoke(true, Returns::String, className, field, {}));
}

int32_t NativeBridge::GetStaticInt(const std::string& className, const std::string& field) {
    return std::get<int32_t>(Invoke(true, Returns::Int, className, field, {}));
}

NativeObject NativeBridge::GetStaticObject(const std::string& className, const std::string& field) {
    return std::get<NativeObject>(Invoke(true, Returns::Object, className, field, {}));
}

// The class searched is the one named in the object, and passing the object makes Invoke accept
// instance members only.
NativeObject NativeBridge::GetObjectField(const NativeObject& object, const std::string& field) {
    return std::get<NativeObject>(Invoke(true, Returns::Object, object.className, field, {}, &object));
}

bool NativeBridge::CallBool(const NativeObject& object, const std::string& method, const std::vector<NativeArg>& args) {
    return std::get<bool>(Invoke(false, Returns::Bool, object.className, method, args, &object));
}

bool NativeBridge::IsSimulatedMember(const std::string& classDotMember) {
    // Splits at the last dot because class names may contain dots: "a.b.C.run" gives class "a.b.C"
    // and member "run". Fields and methods, static or not, all count, and nothing is recorded.
    auto dot = classDotMember.rfind('.');
    if (dot == std::string::npos) return false;
    const auto& classes = Simulated();
    auto cls = classes.find(classDotMember.substr(0, dot));
    return cls != classes.end() && cls->second.count(classDotMember.substr(dot + 1)) > 0;
}

// Refers to the live record, so a native call made while looping over it may invalidate the
// iterators.
const std::vector<NativeCall>& NativeBridge::Calls() { return S().calls; }
void NativeBridge::ClearCalls() { S().calls.clear(); }
const std::map<std::string, std::string>& NativeBridge::CrashKeys() { return S().crashKeys; }
const std::string& NativeBridge::SessionId() { return S().sessionId; }

void NativeBridge::ResetForTests() {
    // Cleared by hand because Configure carries the path over.
    S().eventLog.clear();
    Configure(NativeSettings{}, 0);
}

}  // namespace Engine
