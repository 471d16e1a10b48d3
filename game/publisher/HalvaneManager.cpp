/*
 * Starts the publisher services and holds the static state they share. Init does the synchronous
 * part once: it counts the launch, restores saved settings, creates a persistent scene object and
 * starts StartUpRoutine. That routine waits in turn for the consent popup, the advertising id and
 * the remote configuration, then starts the platform, attribution and ads services and sets
 * initialized. PingRoutine then samples the frame rate each second from the count that Update
 * keeps. Native replies arrive through the receivers registered in Awake, and returning after a
 * long absence begins a new session.
 */
#include "game/publisher/HalvaneManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFiles.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SystemInfo.h"
#include "engine/scene/World.h"
#include "engine/time/Awaitables.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/Time.h"
#include "game/publisher/GdprPopup.h"
#include "game/publisher/HalvaneAds.h"
#include "game/publisher/HalvaneAttribution.h"
#include "game/publisher/HalvaneConfig.h"
#include "game/publisher/HalvaneDebug.h"
#include "game/publisher/HalvaneLocalization.h"
#include "game/publisher/HalvaneOfflineManager.h"
#include "game/publisher/HalvanePlatformManager.h"
#include "game/publisher/HalvaneRemoteConfig.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <vector>

namespace HalvaneSpace {

using Engine::PlayerPrefs;

Engine::Ref<HalvaneManager> HalvaneManager::instance;
HalvaneSavedSettings HalvaneManager::halvaneSavedSettings;
bool HalvaneManager::initialized = false;
bool HalvaneManager::initStarted = false;
std::string HalvaneManager::trackingPopupStatus;
// Empty until the native side answers; StartUpRoutine is held until this reads "Done".
std::string HalvaneManager::googleCMPPopupStatus;
HalvaneManager::Stopwatch HalvaneManager::stopwatch;
RemoteGameConfig HalvaneManager::remoteConfig;
int32_t HalvaneManager::framesCountFPS = 0;
// The second at which the game last lost focus or was paused; 0 means that has not happened yet.
int32_t HalvaneManager::timePause = 0;
std::string HalvaneManager::appVersion;
std::string HalvaneManager::sessionId;
std::string HalvaneManager::device;
std::string HalvaneManager::deviceId;
std::string HalvaneManager::deviceIDFA;
std::string HalvaneManager::deviceOS;
std::string HalvaneManager::country;
std::string HalvaneManager::countryCode;
std::string HalvaneManager::liveVersion;
std::string HalvaneManager::halvaneSavePath;
bool HalvaneManager::_level_started = false;
std::string HalvaneManager::source;
std::string HalvaneManager::campaign;
std::string HalvaneManager::creative;
std::string HalvaneManager::tracker;
std::string HalvaneManager::externalDeviceId;
std::string HalvaneManager::sourceAppId;
std::string HalvaneManager::installStore;
std::string HalvaneManager::NimbrelSchema;
std::string HalvaneManager::NimbrelHost;
std::string HalvaneManager::NimbrelPort;
std::string HalvaneManager::NimbrelKey;
float HalvaneManager::offlineWaitForSeconds = 10.0f;
int32_t HalvaneManager::firstGameInstallTime = 0;
std::string HalvaneManager::firstGameInstallAppVersion;
bool HalvaneManager::noAds = false;
std::string HalvaneManager::appToken;
int32_t HalvaneManager::gameStartCount = 0;
bool HalvaneManager::isLoadTimeAlreadySent = false;
const std::string HalvaneManager::HalvaneJava = Engine::NativeBridge::HalvaneJavaClass;

void HalvaneManager::Stopwatch::Start() {
    startedAt = Engine::Time::realtimeSinceStartupAsDouble();
    running = true;
}

void HalvaneManager::Stopwatch::Stop() {
    // A second Stop keeps the first end time.
    if (!running) return;
    stoppedAt = Engine::Time::realtimeSinceStartupAsDouble();
    running = false;
}

int64_t HalvaneManager::Stopwatch::ElapsedMilliseconds() const {
    // Reads the clock while running and the stored end afterwards: started at 2.0 and stopped at
    // 5.25 gives 3250.
    const double end = running ? Engine::Time::realtimeSinceStartupAsDouble() : stoppedAt;
    return static_cast<int64_t>(std::floor((end - startedAt) * 1000.0));
}

int32_t HalvaneManager::CurrentTimestampInSeconds() {
    const double seconds = std::nearbyint(Engine::Time::deviceClockUnix());
    // NaN and out-of-range values are handled before the cast, because converting them to int32_t
    // is undefined behaviour.
    if (std::isnan(seconds)) return 0;
    if (seconds <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (seconds >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(seconds);
}

void HalvaneManager::Init() {
    // A repeated call would count the launch twice and create a second message object.
    if (initStarted) return;
    initStarted = true;
    stopwatch.Start();

    // The default of 0 makes the first launch number 1.
    gameStartCount = PlayerPrefs::GetInt(HALVANE_GAME_START_COUNT, 0) + 1;
    PlayerPrefs::SetInt(HALVANE_GAME_START_COUNT, gameStartCount);
    PlayerPrefs::Save();

    // Carries the value over to the key held in the constant and deletes the source key, so later
    // launches skip this step.
    if (PlayerPrefs::HasKey("first_game_install_version")) {
        PlayerPrefs::SetString(FirstGameInstallVersionKey, PlayerPrefs::GetString("first_game_install_version"));
        PlayerPrefs::DeleteKey("first_game_install_version");
    }
    if (PlayerPrefs::HasKey("first_game_install_time")) {
        PlayerPrefs::SetInt(FirstGameInstallTimeKey, PlayerPrefs::GetInt("first_game_install_time"));
        PlayerPrefs::DeleteKey("first_game_install_time");
    }
    PlayerPrefs::Save();
    // Must follow the carry-over above: otherwise a player with a carried install time would get
    // the present moment instead.
    if (!PlayerPrefs::HasKey(FirstGameInstallTimeKey)) {
        PlayerPrefs::SetInt(FirstGameInstallTimeKey, CurrentTimestampInSeconds());
        PlayerPrefs::Save();
    }
    firstGameInstallAppVersion = PlayerPrefs::GetString(FirstGameInstallVersionKey);
    firstGameInstallTime = PlayerPrefs::GetInt(FirstGameInstallTimeKey);

    halvaneSavePath = Engine::Application::persistentDataPath() + "/" + SettingsFileName;

    Engine::World& world = Engine::World::Current();
    // The object bears the same name under which Awake registers its receivers, and it must
    // outlive scene changes because the routines run on it.
    Engine::GameObject* object = world.CreateGameObject(Engine::NativeBridge::MessageObject);
    world.DontDestroyOnLoad(object);
    instance.Reset(object->AddComponent<HalvaneManager>());

    halvaneSavedSettings = HalvaneSavedSettings{};
    // Must come before the preferences are read below: when they hold no device id, this refills
    // them from the settings file.
    LoadSettings();

    deviceId = PlayerPrefs::GetString("halvane_deviceId");
    source = PlayerPrefs::GetString("halvane_source");
    campaign = PlayerPrefs::GetString("halvane_campaign");
    creative = PlayerPrefs::GetString("halvane_creative");
    tracker = PlayerPrefs::GetString("halvane_tracker");
    externalDeviceId = PlayerPrefs::GetString("halvane_externalDeviceId");
    sourceAppId = PlayerPrefs::GetString("halvane_sourceAppId");
    noAds = PlayerPrefs::GetInt("halvane_noads", 0) == 1;

    appVersion = Engine::Application::version();
    device = Engine::SystemInfo::deviceModel();
    // Without a stored id the system's identifier is taken and saved to both the preferences and
    // the file, so later launches reuse it.
    if (deviceId.empty()) {
        PlayerPrefs::SetString("halvane_deviceId", Engine::SystemInfo::deviceUniqueIdentifier());
        SaveSettings();
    }
    deviceId = PlayerPrefs::GetString("halvane_deviceId");
    deviceOS = Engine::SystemInfo::operatingSystem();

    HalvanePlatformManager::WrapperNotifications();
    installStore = HalvanePlatformManager::getInstallStore();

    Engine::StartCoroutine(*instance, instance->StartUpRoutine());
}

Engine::Routine HalvaneManager::StartUpRoutine() {
    HalvanePlatformManager::ShowGoogleCMPPopup();
    // Only the exact text "Done" ends this wait. There is no time limit, so every path of the
    // native popup has to end in that message.
    co_await Engine::WaitUntil([] { return googleCMPPopupStatus == "Done"; });

    co_await AdvertisingIdRoutine();

    CrashReportCustomKey("app_init", "");
    // Runs beside this routine, which checks every tenth of a second of real time until the
    // configuration is ready; everything below reads its results.
    Engine::StartCoroutine(*this, HalvaneRemoteConfig::RemoteConfigRoutine());
    while (!HalvaneRemoteConfig::initialized) co_await Engine::WaitForSecondsRealtime(0.1f);

    CrashReportCustomKey("remote_config_init", "");
    // An empty remote version leaves the application's own version in place.
    if (!HalvaneRemoteConfig::version.empty()) appVersion = HalvaneRemoteConfig::version;
    firstGameInstallAppVersion = appVersion;
    // Written only when no version is stored, so the first recorded one survives updates.
    if (!PlayerPrefs::HasKey(FirstGameInstallVersionKey)) PlayerPrefs::SetString(FirstGameInstallVersionKey, appVersion);
    PlayerPrefs::Save();

    country = HalvaneRemoteConfig::country;
    countryCode = HalvaneRemoteConfig::countryCode;
    liveVersion = HalvaneRemoteConfig::gameSettings.live_version;

    HalvanePlatformManager::Init(appToken, HalvaneConfig::gameId);
    // Read after the platform's Init, as on the return path in OnApplicationFocus, so that the id
    // belongs to the session just started.
    sessionId = HalvanePlatformManager::GetSessionId();
    SetNimbrelSettings();

    // An empty id in the configuration leaves this service off; the Facebook check below works the
    // same way.
    if (!HalvaneRemoteConfig::gameSettings.adjust_id.empty()) HalvaneAttribution::Init();
    CrashReportCustomKey("adjust_init", "");
    if (!HalvaneRemoteConfig::gameSettings.facebook_id.empty()) HalvanePlatformManager::initializeFB();
    HalvaneAds::Init();

    initialized = true;
    // Stopped before the event is built, so the reported load time spans Init to this point,
    // including the wait for the consent popup.
    stopwatch.Stop();

    CrashReportCustomKey("app_start", "");
    SendEvent("app_start", halvaneVersion + "; Load time: " + std::to_string(stopwatch.ElapsedMilliseconds()) + "ms");
    SendEvent("app_store", installStore);
    SendEvent("fcm_token", HalvanePlatformManager::WrapperPushToken());

    Engine::StartCoroutine(*this, PingRoutine());
    // The tracking switch comes from the remote configuration, so it can only be judged after the
    // wait above.
    if (HalvaneRemoteConfig::gameInternalSettings.offline_time_enabled) HalvaneOfflineManager::StartTracking();
    SendEventAfterInit("ads_timing_config", HalvaneRemoteConfig::statusOfAdsTimeConfig);
}

// Asks the Java side to look up the advertising id, then polls CheckIdfa once a frame until it
// turns false, and reads the result. StartUpRoutine waits for all of it.
Engine::Routine HalvaneManager::AdvertisingIdRoutine() {
    Engine::NativeBridge::CallStatic(HalvaneJava, "determineAdvertisingInfo");
    co_await Engine::NextFrame();
    for (;;) {
        // co_await is not allowed inside a catch handler, so the outcome leaves the try block in
        // this flag and the waiting happens below.
        bool looking = false;
        try {
            looking = Engine::NativeBridge::GetStaticBool(HalvaneJava, "CheckIdfa");
        } catch (const std::exception& e) {
            // The identifier may be there all the same: read it at once.
            Engine::Log::Error("Halvane", e.what());
            looking = false;
        }
        if (!looking) break;
        co_await Engine::NextFrame();
    }
    try {
        deviceIDFA = Engine::NativeBridge::GetStaticString(HalvaneJava, "IDFA");
    } catch (const std::exception& e) {
        // A failed read puts the ZeroIdfa constant in place and start-up carries on.
        deviceIDFA = ZeroIdfa;
        Engine::Log::Error("Halvane", e.what());
    }
}

// Wakes about once a second, adds to the play time and takes one frame-rate sample. It sends the
// samples as one "ping" event after 20 ticks, or at once when a level starts or ends.
Engine::Routine HalvaneManager::PingRoutine() {
    double lastSampleTime = Engine::Time::realtimeSinceStartupAsDouble();
    int tickCount = 0;
    int32_t playTime = PlayerPrefs::GetInt("halvane_play_time", 0);
    bool wasLevelStarted = _level_started;
    std::vector<int64_t> samples;
    framesCountFPS = 0;
    for (;;) {
        co_await Engine::WaitForSecondsRealtime(1.0f);
        ++tickCount;
        // Counts wake-ups, not measured time, so a wake-up that comes late still adds one second.
        ++playTime;
        PlayerPrefs::SetInt("halvane_play_time", playTime);

        const double now = Engine::Time::realtimeSinceStartupAsDouble();
        const double seconds = now - lastSampleTime;
        // Divides by the time really passed, since a wake-up can be late: 61 frames in 1.02 s give
        // 59.8, cut to 59. A zero interval gives 0 instead of a division by zero.
        const double rate = seconds > 0.0 ? std::trunc(framesCountFPS / seconds) : 0.0;
        // The limits keep the conversion to an integer defined.
        const int64_t sample = std::isfinite(rate) ? static_cast<int64_t>(std::clamp(rate, 0.0, 1e9)) : 0;
        lastSampleTime = now;
        framesCountFPS = 0;

        const bool levelChanged = _level_started != wasLevelStarted;
        // A level change closes the batch early, so one event never mixes samples from inside and
        // outside a level.
        if (levelChanged || tickCount >= 20) {
            std::string fps = "[";
            // The current sample is not in the list yet: the first full batch, sent at tick 20,
            // holds 19 values, and the twentieth opens the next batch.
            for (size_t i = 0; i < samples.size(); ++i) fps += (i ? "," : "") + std::to_string(samples[i]);
            fps += "]";
            // Uses the state the samples were taken in, not the new one; outside a level, level
            // and stage are sent as 0.
            if (wasLevelStarted) SendFPSEvent("ping", StoredLevel(), StoredStage(), fps);
            else SendFPSEvent("ping", 0, 0, fps);
            samples.clear();
            tickCount = 0;
            // The play time is set every second but saved here, once per report.
            PlayerPrefs::Save();
        }
        // The second in which the level state changed belongs to neither side, so its sample is
        // dropped.
        if (!levelChanged) samples.push_back(sample);
        wasLevelStarted = _level_started;
    }
}

bool HalvaneManager::IsDebuggable() {
    return HalvaneRemoteConfig::debug;
}

void HalvaneManager::SetNimbrelSettings() {
    // Has values only once the remote configuration has been read, hence the call from
    // StartUpRoutine and not from Init.
    const HalvaneGameSettings& settings = HalvaneRemoteConfig::gameSettings;
    NimbrelSchema = settings.nimbrel_schema;
    NimbrelHost = settings.nimbrel_host;
    NimbrelPort = settings.nimbrel_port;
    NimbrelKey = settings.nimbrel_key;
}

void HalvaneManager::SaveSettings() {
    PlayerPrefs::Save();
    // The record is rebuilt from the preferences, so a value has to be set there before
    // SaveSettings is called to reach the file.
    halvaneSavedSettings = HalvaneSavedSettings::FromPrefs();
    // Written aside and renamed over the old file: a crash mid-write must not cost the saved identity.
    auto written = Engine::DataFiles::WriteAllText(SettingsFileName, halvaneSavedSettings.ToJson());
    // A failed write is only logged; the preferences were already saved above.
    if (!written) Engine::Log::Error("Halvane", "Setting save exception: " + written.error());
}

void HalvaneManager::LoadSettings() {
    // No file is the normal state of a first launch, so nothing is logged.
    if (!Engine::DataFiles::Exists(SettingsFileName)) return;
    auto text = Engine::DataFiles::ReadAllText(SettingsFileName);
    if (!text) {
        Engine::Log::Error("Halvane", "Error loading settings from JSON: " + text.error());
        return;
    }
    auto record = HalvaneSavedSettings::FromJson(*text);
    if (!record) {
        Engine::Log::Error("Halvane", "Error loading settings from JSON: " + record.error());
        return;
    }
    halvaneSavedSettings = *record;
    // The preferences win when they have a device id. The file is copied into them only when they
    // lack one, for example after they were cleared while the file survived.
    if (PlayerPrefs::HasKey("halvane_deviceId")) return;
    halvaneSavedSettings.ToPrefs();
    PlayerPrefs::Save();
}

void HalvaneManager::CrashReportCustomKey(const std::string& key, const std::string& value) {
    HalvanePlatformManager::CrashReportCustomKey(key, value);
}

std::string HalvaneManager::GetLocalizedText(const std::string& key, const std::optional<std::string>& val1,
                                             const std::optional<std::string>& val2,
                                             const std::optional<std::string>& val3,
                                             const std::optional<std::string>& val4,
                                             const std::optional<std::string>& val5) {
    return HalvaneLocalization::GetLocalizedText(key, val1, val2, val3, val4, val5);
}

void HalvaneManager::OverrideLanguage(HalvaneLanguages language) {
    HalvaneLocalization::OverrideLanguage(language);
}

void HalvaneManager::GooleCMPCallback(const std::string& status) {
    // Setting "Done" here is what releases StartUpRoutine from its first wait.
    googleCMPPopupStatus = status;
}

void HalvaneManager::TrackingPopupCallback(const std::string& status) {
    trackingPopupStatus = status;
}

void HalvaneManager::Awake() {
    // Object and method names are plain strings that must match what the native side sends to;
    // renaming the C++ function does not change them.
    _consentReceiver = Engine::Messages::Register(Engine::NativeBridge::MessageObject, "GooleCMPCallback",
                                                  [](const std::string& text) { GooleCMPCallback(text); });
    _trackingReceiver = Engine::Messages::Register(Engine::NativeBridge::MessageObject, "TrackingPopupCallback",
                                                   [](const std::string& text) { TrackingPopupCallback(text); });
}

void HalvaneManager::OnEnable() {
    // The returned id is kept because OnDisable needs it to remove this hook.
    _logHook = Engine::Log::AddHook(&HalvaneDebug::LogCallback);
}

void HalvaneManager::OnDisable() {
    Engine::Log::RemoveHook(_logHook);
    _logHook = 0;
    HalvaneOfflineManager::CancelOfflineTask();
}

void HalvaneManager::Update() {
    // PingRoutine reads this count and sets it back to 0 after each sample.
    ++framesCountFPS;
    // Called every frame because errors logged on other threads wait in a queue until the main
    // thread handles them.
    HalvaneDebug::ProcessQueued();
}

void HalvaneManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        timePause = CurrentTimestampInSeconds();
        return;
    }
    // Starts a new session after 120 seconds or more: leaving at 1000 and returning at 1119 keeps
    // the old one, returning at 1120 does not. The first test skips a focus gain that comes before
    // any loss.
    if (timePause > 0 && CurrentTimestampInSeconds() - timePause > 119) {
        HalvanePlatformManager::Init(appToken, HalvaneConfig::gameId);
        sessionId = HalvanePlatformManager::GetSessionId();
        SendEvent("app_start", "");
    }
}

void HalvaneManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    timePause = CurrentTimestampInSeconds();
    // The system may end a paused app without further notice, so unsaved preferences are written
    // now.
    PlayerPrefs::Save();
}

// Resets the dependent services first, then this class's own static state. Stored preferences and
// the settings file are not touched here.
void HalvaneManager::ResetForTests() {
    HalvaneAds::ResetForTests();
    HalvaneAttribution::ResetForTests();
    GdprPopup::ResetForTests();
    HalvaneOfflineManager::ResetForTests();
    HalvaneDebug::ResetForTests();
    instance.Reset();
    halvaneSavedSettings = {};
    initialized = false;
    // Lets Init run again in the next test.
    initStarted = false;
    trackingPopupStatus.clear();
    // A "Done" left over from an earlier test would let StartUpRoutine pass its consent wait at
    // once.
    googleCMPPopupStatus.clear();
    stopwatch = {};
    remoteConfig = RemoteGameConfig{};
    framesCountFPS = 0;
    timePause = 0;
    // A new static text has to be added to this list by hand, or its value carries over into the
    // next test.
    for (std::string* text : {&appVersion, &sessionId, &device, &deviceId, &deviceIDFA, &deviceOS, &country,
                              &countryCode, &liveVersion, &halvaneSavePath, &source, &campaign, &creative, &tracker,
                              &externalDeviceId, &sourceAppId, &installStore, &NimbrelSchema, &NimbrelHost,
                              &NimbrelPort, &NimbrelKey, &firstGameInstallAppVersion, &appToken})
        text->clear();
    _level_started = false;
    offlineWaitForSeconds = 10.0f;
    firstGameInstallTime = 0;
    noAds = false;
    gameStartCount = 0;
    isLoadTimeAlreadySent = false;
}

}  // namespace HalvaneSpace
