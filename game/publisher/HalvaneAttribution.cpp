/*
 * Starts the attribution SDK and passes its answer on to the publisher services. Init creates a
 * persistent object and starts SendAttributionRoutine, which waits for HalvaneManager, starts the
 * SDK, asks for the device id and then launches TryToGetAttribution. After a fixed delay that
 * routine asks for the attribution, and a network different from the stored source goes to
 * SendAttributionToHalvane. HalvaneManager::externalDeviceId links the steps: the device id
 * callback fills it and the sending step reads it.
 */
#include "game/publisher/HalvaneAttribution.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/time/Awaitables.h"
#include "engine/time/RoutineScheduler.h"
#include "game/publisher/AttributionRawData.h"
#include "game/publisher/HalvaneManager.h"
#include "game/publisher/HalvaneRemoteConfig.h"
#include "game/publisher/InstallReferrerData.h"

#include <optional>

namespace HalvaneSpace {

Engine::Ref<HalvaneAttribution> HalvaneAttribution::attributionInstance;

namespace {
const char* Channel = "HalvaneAttribution";
}  // namespace

void HalvaneAttribution::Init() {
    if (attributionInstance) return;
    Engine::World& world = Engine::World::Current();
    Engine::GameObject* object = world.CreateGameObject(ObjectName);
    world.DontDestroyOnLoad(object);
    // Stored before the routine starts, since the routine receives a copy of this reference; it
    // also makes the next Init return early.
    attributionInstance.Reset(object->AddComponent<HalvaneAttribution>());
    Engine::StartCoroutine(*attributionInstance, SendAttributionRoutine(attributionInstance));
}

// The reference is passed by value, so the coroutine frame keeps its own copy across the wait.
Engine::Routine HalvaneAttribution::SendAttributionRoutine(Engine::Ref<HalvaneAttribution> instance) {
    // The token, app version and device id used below are read only once the manager reports that
    // it is initialized.
    if (!HalvaneManager::initialized) co_await Engine::WaitUntil([] { return HalvaneManager::initialized; });
    const std::string& token = HalvaneRemoteConfig::gameSettings.adjust_id;
    Engine::AttributionSdk::AddGlobalCallbackParameter("app_version", HalvaneManager::appVersion);
    HalvaneManager::SendEvent("attribution_start", token);

    Engine::AttributionSdk::Config config;
    config.appToken = token;
    config.environment = "production";
    config.costDataInAttribution = true;
    config.sendInBackground = true;
    config.externalDeviceId = HalvaneManager::deviceId;
    Engine::AttributionSdk::Start(config);

    // The answer comes through a callback, so the routine goes on without it. An empty id is
    // logged and leaves the previous externalDeviceId in place.
    Engine::AttributionSdk::GetAdid([](const std::string& adid) {
        if (adid.empty()) {
            Engine::Log::Error(Channel, "Failed to retrieve the attribution device id");
            return;
        }
        HalvaneManager::externalDeviceId = adid;
    });
    // The component may have been destroyed during the wait, so it is looked up again before a
    // member routine is started on it.
    if (HalvaneAttribution* self = instance.Get()) Engine::StartCoroutine(*self, self->TryToGetAttribution());
}

Engine::Routine HalvaneAttribution::TryToGetAttribution() {
    int tryCount = 0;
    co_await Engine::WaitForSecondsRealtime(AttributionDelaySeconds);
    // tryCount is captured by value because the callback may run after this coroutine's frame is
    // gone.
    Engine::AttributionSdk::GetAttribution([tryCount](const std::optional<Engine::AttributionSdk::Attribution>& a) {
        if (!a) {
            Engine::Log::Error(Channel, "No attribution from the attribution SDK");
            return;
        }
        Engine::Log::Debug(Channel, "Attribution network: " + a->network);
        // An unchanged network skips everything in SendAttributionToHalvane, including the
        // campaign's ad timing.
        if (HalvaneManager::source != a->network) SendAttributionToHalvane(*a, tryCount);
    });
}

void HalvaneAttribution::SendAttributionToHalvane(const Engine::AttributionSdk::Attribution& attribution,
                                                  int tryCount) {
    std::string source = attribution.network;
    std::string campaign = attribution.campaign;
    std::string creative = attribution.creative;
    // A referrer replaces source, campaign and creative together, with no fallback to the SDK's
    // values. Platform "unknown" becomes "fb_unknown"; another one, say "instagram", is used as it
    // stands.
    if (!attribution.installReferrer.empty()) {
        const InstallReferrerData referrer = InstallReferrerData::FromJson(attribution.installReferrer);
        source = referrer.fb_install_referrer_publisher_platform == "unknown"
                     ? "fb_unknown"
                     : referrer.fb_install_referrer_publisher_platform;
        campaign = referrer.fb_install_referrer_campaign_group_name;
        creative = referrer.fb_install_referrer_adgroup_name;
    }
    HalvaneManager::SendAttribution(source, campaign, creative, attribution.trackerToken,
                                    HalvaneManager::externalDeviceId, attribution.adgroup);

    // The raw record keeps the SDK's own network, campaign and creative, even where the referrer
    // replaced them in the call above.
    AttributionRawData raw;
    raw.adid = HalvaneManager::externalDeviceId;
    raw.network = attribution.network;
    raw.adgroup = attribution.adgroup;
    raw.campaign = attribution.campaign;
    raw.creative = attribution.creative;
    raw.clickLabel = attribution.clickLabel;
    raw.trackerName = attribution.trackerName;
    raw.trackerToken = attribution.trackerToken;
    raw.costType = attribution.costType;
    // A missing cost is sent as 0.0 and can't be told from a real cost of zero.
    raw.costAmount = attribution.costAmount.value_or(0.0);
    raw.costCurrency = attribution.costCurrency;
    raw.fbInstallReferrer = attribution.installReferrer;
    raw.tryCount = tryCount;
    HalvaneManager::SendEvent("conversion_data", raw.ToJson());

    // Matches on the SDK's campaign name, not the referrer's. The event comes afterwards so that
    // it reports the status as it stands after the update.
    HalvaneRemoteConfig::UpdateCampaignTimeSettings(HalvaneRemoteConfig::adsConfig.additional_time_settings,
                                                    attribution.campaign);
    HalvaneManager::SendEventAfterInit("ads_timing_config", HalvaneRemoteConfig::statusOfAdsTimeConfig);
}

void HalvaneAttribution::ResetForTests() {
    attributionInstance.Reset();
}

}  // namespace HalvaneSpace
