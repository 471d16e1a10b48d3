#pragma once

#include "engine/platform/Messages.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"
#include "game/publisher/HalvaneLanguages.h"
#include "game/publisher/HalvaneSavedSettings.h"
#include "game/publisher/RemoteGameConfig.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace HalvaneSpace {

// Hub of the publisher services: the one component on the persistent "[Halvane]" object, with the
// services' state in statics. The game only reads `initialized`, `remoteConfig`, `noAds` and `appVersion`.
class HalvaneManager : public Engine::Component {
public:
    // Measures the start-up in milliseconds of real time.
    struct Stopwatch {
        double startedAt = 0.0;
        double stoppedAt = 0.0;
        bool running = false;
        void Start();
        void Stop();
        int64_t ElapsedMilliseconds() const;
    };

    static inline const std::string halvaneVersion = "27-01-2025";
    static Engine::Ref<HalvaneManager> instance;
    static HalvaneSavedSettings halvaneSavedSettings;
    // True once start-up has passed consent, the advertising identifier and the remote configuration.
    static bool initialized;
    static bool initStarted;
    static std::string trackingPopupStatus;
    static std::string googleCMPPopupStatus;
    static Stopwatch stopwatch;
    // The tuning record in force: the built-in defaults until a configuration document is applied.
    static RemoteGameConfig remoteConfig;
    static int32_t framesCountFPS;
    static int32_t timePause;
    static std::string appVersion;
    static std::string sessionId;
    static std::string device;
    static std::string deviceId;
    static std::string deviceIDFA;
    static std::string deviceOS;
    static std::string country;
    static std::string countryCode;
    static std::string liveVersion;
    static std::string halvaneSavePath;
    static bool _level_started;
    static std::string source;
    static std::string campaign;
    static std::string creative;
    static std::string tracker;
    static std::string externalDeviceId;
    static std::string sourceAppId;
    static std::string installStore;
    static std::string NimbrelSchema;
    static std::string NimbrelHost;
    static std::string NimbrelPort;
    static std::string NimbrelKey;
    static float offlineWaitForSeconds;
    static int32_t firstGameInstallTime;
    static std::string firstGameInstallAppVersion;
    static inline const std::string FirstGameInstallVersionKey = "halvane_init_app_version";
    static inline const std::string FirstGameInstallTimeKey = "halvane_init_install_time";
    // The stored no-ads purchase; interstitials and the banner are refused while it is true.
    static bool noAds;
    // The backend's bearer token, a build setting. A secret: never logged.
    static std::string appToken;
    static int32_t gameStartCount;
    static bool isLoadTimeAlreadySent;
    static inline const std::string HALVANE_GAME_START_COUNT = "halvane_game_start_count";
    // Handle of the native class that holds the advertising-identifier fields.
    static const std::string HalvaneJava;
    // The settings file, below the data folder.
    static inline const std::string SettingsFileName = "HalvaneSettings.json";
    static inline const std::string ZeroIdfa = "00000000-0000-0000-0000-000000000000";

    // Unix seconds now, rounded half to even and kept within 32 bits.
    static int32_t CurrentTimestampInSeconds();

    // The one-time start (a second call does nothing).
    static void Init();
    static bool IsDebuggable();
    static void SetNimbrelSettings();
    static void SaveSettings();
    static void LoadSettings();
    static void CrashReportCustomKey(const std::string& key, const std::string& value);
    static std::string GetLocalizedText(const std::string& key, const std::optional<std::string>& val1 = {},
                                        const std::optional<std::string>& val2 = {},
                                        const std::optional<std::string>& val3 = {},
                                        const std::optional<std::string>& val4 = {},
                                        const std::optional<std::string>& val5 = {});
    static void OverrideLanguage(HalvaneLanguages language);

    // Messages from the native library.
    static void GooleCMPCallback(const std::string& status);
    static void TrackingPopupCallback(const std::string& status);

    // The send forms (the drop rules are HalvanePlatformManager::SendEvent's). Level and stage, where
    // not given, are the stored "halvane_level" and "halvane_stage".
    static void SendEvent(const std::string& eventName, const std::string& context);
    static void SendEvent(const std::string& eventName, int level, int stage, const std::string& context);
    static void SendFPSEvent(const std::string& eventName, int level, int stage, const std::string& fps);
    static void SendAdEvent(const std::string& eventName, const std::string& placement, const std::string& networkName,
                            const std::string& networkPlacementID, double revenue, const std::string& context,
                            bool batchMode);
    static void SendAdEvent(const std::string& eventName, const std::string& placement, const std::string& context,
                            bool batchMode);
    // Waits on "[Halvane]" until `initialized`, then sends; for code that may run before start-up ends.
    // Without the "[Halvane]" object (Init not called) the event is dropped.
    static void SendEventAfterInit(const std::string& eventName, const std::string& context);

    // Attribution identity: set once `initialized` holds, stored under the "halvane_" keys and saved;
    // a failure to store is swallowed (the statics are set). Without "[Halvane]" nothing happens.
    static void SendAttribution(const std::string& source, const std::string& campaign, const std::string& creative,
                                const std::string& trackerToken, const std::string& externalDeviceId,
                                const std::string& addGroup);
    // No stored source yet.
    static bool CheckSource();
    // Once `initialized`: "conversion_data" with the text; source from "media_source" (else
    // "af_status") and campaign from "campaign", each when present, stored and saved.
    static void SendConversionData(const std::map<std::string, std::string>& values, const std::string& conversionData);

    // Analytics events of the game and the services.
    static void LevelStart(int level, const std::string& context);
    static void LevelComplete(int level, const std::string& context);
    static void LevelFail(int level, const std::string& context);
    static void StageStart(int level, int stage, const std::string& context);
    static void StageComplete(int level, int stage, const std::string& context);
    static void StageFail(int level, int stage, const std::string& context);
    static void SoftIncome(int amount, int total, const std::string& place);
    static void SoftOutcome(int amount, int total, const std::string& place);
    static void HardIncome(int amount, int total, const std::string& place);
    static void HardOutcome(int amount, int total, const std::string& place);
    static void ProgressionStart(const std::string& world, const std::string& stage, int seq);
    static void ProgressionCompleted(const std::string& world, const std::string& stage, int seq, int duration);
    static void ProgressionFailed(const std::string& world, const std::string& stage, int seq);
    static void SendEventPromoShow(const std::string& promoTargetAppName, const std::string& placement);
    static void SendEventPromoClick(const std::string& promoTargetAppName, const std::string& placement);
    static void LogGameLoadTime();
    static int StoredLevel();
    static int StoredStage();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

    static void ResetForTests();

private:
    Engine::Routine StartUpRoutine();
    Engine::Routine AdvertisingIdRoutine();
    Engine::Routine PingRoutine();
    Engine::Routine SendEventAfterInitRoutine(std::string eventName, std::string context);
    Engine::Routine SendAttributionRoutine(std::string source, std::string campaign, std::string creative,
                                           std::string trackerToken, std::string externalDeviceId,
                                           std::string addGroup);
    Engine::Routine SendConversionDataRoutine(std::map<std::string, std::string> values, std::string conversionData);

    Engine::MessageReceiver _consentReceiver;
    Engine::MessageReceiver _trackingReceiver;
    int _logHook = 0;
};

}  // namespace HalvaneSpace
