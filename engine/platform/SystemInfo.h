#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

// The original engine's language list, same order and values.
enum class SystemLanguage {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42
};

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

std::string_view ToString(SystemLanguage language);
bool ParseSystemLanguage(std::string_view name, SystemLanguage& out);
std::string_view ToString(NetworkReachability reachability);
bool ParseNetworkReachability(std::string_view name, NetworkReachability& out);

// The device profile, read from content/device.json or the file given with --device. Every key is
// required; unknown keys are ignored:
//   "deviceModel", "operatingSystem", "graphicsDeviceName": strings;
//   "systemMemorySize", "graphicsMemorySize": whole megabytes (>= 0);
//   "systemLanguage": a SystemLanguage name ("English"); "isTablet": boolean;
//   "internetReachability": a NetworkReachability name ("ReachableViaLocalAreaNetwork").
struct DeviceProfile {
    std::string deviceModel = "Bonehold Reference Phone";
    std::string operatingSystem = "Android OS 11 / API-30";
    int32_t systemMemorySize = 4096;
    int32_t graphicsMemorySize = 1024;
    std::string graphicsDeviceName = "Mali-G52";
    SystemLanguage systemLanguage = SystemLanguage::English;
    bool isTablet = false;
    NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
};

class SystemInfo {
public:
    static Result<DeviceProfile> ParseProfile(const std::string& jsonText, const std::string& sourceName);
    // Reads the profile file; on failure nothing changes and the error names the file and the problem.
    static Result<Unit> LoadProfile(const std::string& path);
    static void SetProfile(const DeviceProfile& profile);
    static const DeviceProfile& profile();

    static const std::string& deviceModel();
    static const std::string& operatingSystem();
    // Megabytes.
    static int32_t systemMemorySize();
    static int32_t graphicsMemorySize();
    static const std::string& graphicsDeviceName();
    static SystemLanguage systemLanguage();
    static bool isTablet();
    static NetworkReachability internetReachability();
    // Switchable at run time (tests, the developer tools).
    static void SetInternetReachability(NetworkReachability reachability);

    // A random UUID v4, made once and kept in <persistentDataPath>/device-id. When the file cannot be
    // written, the id lives for this run only (an error is logged).
    static const std::string& deviceUniqueIdentifier();
    // A fresh random UUID v4 in lower-case 8-4-4-4-12 form.
    static std::string NewUuid();
    static bool IsUuid(std::string_view text);

    // The default profile and no cached device id.
    static void ResetForTests();
};

}  // namespace Engine
