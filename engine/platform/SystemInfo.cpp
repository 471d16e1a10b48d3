/*
 * Keeps one process-wide device profile and one device id, and converts the enum values in the
 * profile to and from their names. A profile file goes through LoadProfile, ParseProfile and
 * SetProfile in that order, so the shared profile is replaced only after the whole text has passed
 * its checks. The accessors read from that shared state, which starts with the defaults of
 * DeviceProfile. The device id is separate from the profile: it is read from its file or made on
 * first request, then cached until ResetForTests.
 */
#include "engine/platform/SystemInfo.h"

#include "engine/core/JsonNesting.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFiles.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cctype>
#include <fstream>
#include <limits>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>

namespace Engine {

namespace {

constexpr const char* kChannel = "SystemInfo";
constexpr const char* kDeviceIdFile = "device-id";

// Indexed by the numeric value of SystemLanguage, so the order must match the enum exactly: entry
// 10 is English, entry 42 is Unknown. A language added to the enum needs its name at the same
// position and a larger array size.
constexpr std::array<std::string_view, 43> kLanguageNames = {"Afrikaans",
                                                             "Arabic",
                                                             "Basque",
                                                             "Belarusian",
                                                             "Bulgarian",
                                                             "Catalan",
                                                             "Chinese",
                                                             "Czech",
                                                             "Danish",
                                                             "Dutch",
                                                             "English",
                                                             "Estonian",
                                                             "Faroese",
                                                             "Finnish",
                                                             "French",
                                                             "German",
                                                             "Greek",
                                                             "Hebrew",
                                                             "Hungarian",
                                                             "Icelandic",
                                                             "Indonesian",
                                                             "Italian",
                                                             "Japanese",
                                                             "Korean",
                                                             "Latvian",
                                                             "Lithuanian",
                                                             "Norwegian",
                                                             "Polish",
                                                             "Portuguese",
                                                             "Romanian",
                                                             "Russian",
                                                             "SerboCroatian",
                                                             "Slovak",
                                                             "Slovenian",
                                                             "Spanish",
                                                             "Swedish",
                                                             "Thai",
                                                             "Turkish",
                                                             "Ukrainian",
                                                             "Vietnamese",
                                                             "ChineseSimplified",
                                                             "ChineseTraditional",
                                                             "Unknown"};

// Indexed by the value of NetworkReachability, so the order must follow that enum.
constexpr std::array<std::string_view, 3> kReachabilityNames = {
    "NotReachable", "ReachableViaCarrierDataNetwork", "ReachableViaLocalAreaNetwork"};

struct InfoState {
    std::mutex mutex;
    DeviceProfile profile;
    std::optional<std::string> deviceId;
};

InfoState& State() {
    // Built on the first call, so it is ready even for code that runs during static
    // initialization, and it is constructed once even when threads race here.
    static InfoState state;
    return state;
}

}  // namespace

std::string_view ToString(SystemLanguage language) {
    // A negative value becomes a huge size_t in this cast, so the one bound check below covers
    // both ends.
    auto i = static_cast<size_t>(language);
    return i < kLanguageNames.size() ? kLanguageNames[i] : "Unknown";
}

// The match is exact and case-sensitive: "English" gives value 10, while "english" gives false and
// leaves out as it was.
bool ParseSystemLanguage(std::string_view name, SystemLanguage& out) {
    for (size_t i = 0; i < kLanguageNames.size(); ++i) {
        if (kLanguageNames[i] == name) {
            out = static_cast<SystemLanguage>(i);
            return true;
        }
    }
    return false;
}

std::string_view ToString(NetworkReachability reachability) {
    auto i = static_cast<size_t>(reachability);
    return i < kReachabilityNames.size() ? kReachabilityNames[i] : "NotReachable";
}

bool ParseNetworkReachability(std::string_view name, NetworkReachability& out) {
    for (size_t i = 0; i < kReachabilityNames.size(); ++i) {
        if (kReachabilityNames[i] == name) {
            out = static_cast<NetworkReachability>(i);
            return true;
        }
    }
    return false;
}

// Checks the fields in a fixed order and reports the first problem only: once error is set, field
// returns null and the later steps do nothing. The partly filled p is then dropped.
Result<DeviceProfile> SystemInfo::ParseProfile(const std::string& jsonText, const std::string& sourceName) {
    using R = Result<DeviceProfile>;
    // Depth is measured on the raw text before parsing, so a document nested too deeply is never
    // built into a tree.
    if (JsonNestsDeeperThan(jsonText, kContentJsonDepthLimit))
        return R::Fail(sourceName + ": arrays and objects nest deeper than " +
                       std::to_string(kContentJsonDepthLimit) + " levels");
    // The false turns exceptions off; malformed text then yields a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(jsonText, nullptr, false);
    if (doc.is_discarded()) return R::Fail(sourceName + ": not valid JSON");
    if (!doc.is_object()) return R::Fail(sourceName + ": the top level must be an object");
    DeviceProfile p;
    std::string error;
    auto field = [&](const char* name) -> const nlohmann::json* {
        if (!error.empty()) return nullptr;
        auto it = doc.find(name);
        if (it == doc.end()) {
            error = sourceName + ": missing \"" + name + "\"";
            return nullptr;
        }
        return &*it;
    };
    auto text = [&](const char* name, std::string& out) {
        if (auto* v = field(name)) {
            if (!v->is_string())
                error = sourceName + ": \"" + name + "\" must be a string";
            else
                out = v->get<std::string>();
        }
    };
    auto megabytes = [&](const char* name, int32_t& out) {
        if (auto* v = field(name)) {
            // 4096 passes, while 4096.0 is a floating-point value and is refused. An unsigned
            // number above the int64 range wraps to a negative in get and fails the first bound.
            // 3000000000 fits int64 but exceeds the int32 maximum of 2147483647, so the cast below
            // loses nothing.
            if (!v->is_number_integer() || v->get<int64_t>() < 0 ||
                v->get<int64_t>() > std::numeric_limits<int32_t>::max())
                error = sourceName + ": \"" + name + "\" must be a whole number of megabytes (0 or more)";
            else
                out = static_cast<int32_t>(v->get<int64_t>());
        }
    };
    text("deviceModel", p.deviceModel);
    text("operatingSystem", p.operatingSystem);
    megabytes("systemMemorySize", p.systemMemorySize);
    megabytes("graphicsMemorySize", p.graphicsMemorySize);
    text("graphicsDeviceName", p.graphicsDeviceName);
    std::string language, reachability;
    text("systemLanguage", language);
    // Runs only while no error is set; otherwise a missing or non-string value would have its own
    // message replaced by the unknown-language one.
    if (error.empty() && !ParseSystemLanguage(language, p.systemLanguage))
        error = sourceName + ": \"systemLanguage\" has an unknown language \"" + language + "\"";
    if (auto* v = field("isTablet")) {
        if (!v->is_boolean())
            error = sourceName + ": \"isTablet\" must be true or false";
        else
            p.isTablet = v->get<bool>();
    }
    text("internetReachability", reachability);
    if (error.empty() && !ParseNetworkReachability(reachability, p.internetReachability))
        error = sourceName +
                ": \"internetReachability\" must be NotReachable, ReachableViaCarrierDataNetwork or "
                "ReachableViaLocalAreaNetwork, not \"" +
                reachability + "\"";
    if (!error.empty()) return R::Fail(error);
    return R::Ok(std::move(p));
}

Result<Unit> SystemInfo::LoadProfile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(path + ": cannot open the device profile");
    std::ostringstream text;
    text << in.rdbuf();
    // The path doubles as the source name, so each parse error starts with the file.
    auto profile = ParseProfile(text.str(), path);
    if (!profile) return Fail(profile.error());
    SetProfile(*profile);
    return Ok();
}

void SystemInfo::SetProfile(const DeviceProfile& profile) {
    std::lock_guard lock(State().mutex);
    State().profile = profile;
}

// Hands out a reference into the shared state, so a later SetProfile or ResetForTests changes what
// the caller sees through it. Copy the profile to keep a snapshot.
const DeviceProfile& SystemInfo::profile() {
    return State().profile;
}
const std::string& SystemInfo::deviceModel() {
    return State().profile.deviceModel;
}
const std::string& SystemInfo::operatingSystem() {
    return State().profile.operatingSystem;
}
int32_t SystemInfo::systemMemorySize() {
    return State().profile.systemMemorySize;
}
int32_t SystemInfo::graphicsMemorySize() {
    return State().profile.graphicsMemorySize;
}
const std::string& SystemInfo::graphicsDeviceName() {
    return State().profile.graphicsDeviceName;
}
SystemLanguage SystemInfo::systemLanguage() {
    return State().profile.systemLanguage;
}
bool SystemInfo::isTablet() {
    return State().profile.isTablet;
}

NetworkReachability SystemInfo::internetReachability() {
    std::lock_guard lock(State().mutex);
    return State().profile.internetReachability;
}

void SystemInfo::SetInternetReachability(NetworkReachability reachability) {
    std::lock_guard lock(State().mutex);
    State().profile.internetReachability = reachability;
}

// Fills 16 bytes from four 32-bit random words, low byte first, then overwrites the fixed bits and
// formats the result.
std::string SystemInfo::NewUuid() {
    std::random_device device;
    std::array<uint8_t, 16> bytes{};
    for (size_t i = 0; i < bytes.size(); i += 4) {
        uint32_t word = device();
        for (size_t j = 0; j < 4; ++j) bytes[i + j] = static_cast<uint8_t>(word >> (8 * j));
    }
    // A byte of 0xff becomes 0x4f here, so the third group starts with 4. In byte 8 it becomes
    // 0xbf, so the fourth group starts with 8, 9, a or b.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // 32 digits plus 4 hyphens give the 36 characters reserved above, and hyphens before these
        // bytes land at positions 8, 13, 18 and 23, where IsUuid expects them.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += hex[bytes[i] >> 4];
        out += hex[bytes[i] & 0x0f];
    }
    return out;
}

// Checks the shape only: length, hyphen positions and hex digits in either case. Version and
// variant bits are not looked at, so a UUID of another version passes too.
bool SystemInfo::IsUuid(std::string_view text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!std::isxdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

const std::string& SystemInfo::deviceUniqueIdentifier() {
    InfoState& s = State();
    // The mutex is held through the file read and write, so threads that ask for the first id at
    // the same time all get the same one. It is not recursive: nothing called from here may lock
    // it again.
    std::lock_guard lock(s.mutex);
    if (s.deviceId) return *s.deviceId;
    if (DataFiles::Exists(kDeviceIdFile)) {
        auto text = DataFiles::ReadAllText(kDeviceIdFile);
        if (text) {
            std::string id = *text;
            while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) id.pop_back();
            // Trailing whitespace is stripped first because the file is written with a newline,
            // and 37 characters would fail the length check.
            if (IsUuid(id)) {
                s.deviceId = id;
                return *s.deviceId;
            }
        }
        Log::Warning(kChannel, "the device id file is unreadable or malformed; making a new device id");
    }
    std::string id = NewUuid();
    auto written = DataFiles::WriteAllText(kDeviceIdFile, id + "\n");
    if (!written) Log::Error(kChannel, "cannot keep the device id: " + written.error());
    s.deviceId = id;
    return *s.deviceId;
}

// Empties the cache but leaves the device id file alone, so the next request reads a valid stored
// id again. References returned earlier by deviceUniqueIdentifier must not be used after this.
void SystemInfo::ResetForTests() {
    InfoState& s = State();
    std::lock_guard lock(s.mutex);
    s.profile = DeviceProfile{};
    s.deviceId.reset();
}

}  // namespace Engine
