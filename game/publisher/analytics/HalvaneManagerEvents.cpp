// The analytics side of HalvaneManager: the send forms and the events of levels, stages, the economy,
// progression, promotions and the load time.
#include "game/publisher/HalvaneManager.h"

#include "engine/core/Log.h"
#include "engine/platform/AttributionSdk.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/time/Awaitables.h"
#include "engine/time/RoutineScheduler.h"
#include "game/publisher/HalvanePlatformManager.h"
#include "game/publisher/HalvaneRemoteConfig.h"
#include "game/publisher/analytics/EventJson.h"

#include <exception>

namespace HalvaneSpace {

using Engine::PlayerPrefs;

namespace {

// Shared by the four income and outcome events, so their contexts have the same keys in the same
// order.
std::string EconomyContext(int amount, int total, const std::string& place) {
    nlohmann::ordered_json j;
    j["amount"] = amount;
    j["total"] = total;
    j["place"] = place;
    return EventJson::Dump(j);
}

// Returns the object rather than its text, so that ProgressionCompleted can add a key before it is
// written.
nlohmann::ordered_json ProgressionContext(const std::string& world, const std::string& stage, int seq) {
    nlohmann::ordered_json j;
    j["world"] = world;
    j["stage"] = stage;
    j["seq"] = seq;
    return j;
}

std::string PromoContext(const std::string& promoTargetAppName) {
    nlohmann::ordered_json j;
    j["promo_target_app_name"] = promoTargetAppName;
    return EventJson::Dump(j);
}

}  // namespace

// Level and stage as last stored by LevelStart and StageStart, 0 before the first one; events that
// name no level of their own are sent with them.
int HalvaneManager::StoredLevel() { return PlayerPrefs::GetInt("halvane_level", 0); }
int HalvaneManager::StoredStage() { return PlayerPrefs::GetInt("halvane_stage", 0); }

void HalvaneManager::SendEvent(const std::string& eventName, const std::string& context) {
    SendEvent(eventName, StoredLevel(), StoredStage(), context);
}

void HalvaneManager::SendEvent(const std::string& eventName, int level, int stage, const std::string& context) {
    // The values after the context are, in order, fps, placement, network name, network placement,
    // revenue and batch mode. Four of them are texts in a row, so a swap would compile unnoticed.
    HalvanePlatformManager::SendEvent(eventName, level, stage, context, "", "", "", "", 0.0, true);
}

void HalvaneManager::SendFPSEvent(const std::string& eventName, int level, int stage, const std::string& fps) {
    // The fps text has its own slot, and the context stays empty.
    HalvanePlatformManager::SendEvent(eventName, level, stage, "", fps, "", "", "", 0.0, true);
}

void HalvaneManager::SendAdEvent(const std::string& eventName, const std::string& placement,
                                 const std::string& networkName, const std::string& networkPlacementID, double revenue,
                                 const std::string& context, bool batchMode) {
    HalvanePlatformManager::SendEvent(eventName, StoredLevel(), StoredStage(), context, "", placement, networkName,
                                      networkPlacementID, revenue, batchMode);
}

void HalvaneManager::SendAdEvent(const std::string& eventName, const std::string& placement,
                                 const std::string& context, bool batchMode) {
    SendAdEvent(eventName, placement, "", "", 0.0, context, batchMode);
}

void HalvaneManager::SendEventAfterInit(const std::string& eventName, const std::string& context) {
    // With no instance to run the routine on, the event is dropped, not kept for later.
    if (!instance) return;
    Engine::StartCoroutine(*instance, instance->SendEventAfterInitRoutine(eventName, context));
}

// The strings are taken by value because the routine may wait long after the caller's own strings
// are gone; references would dangle.
Engine::Routine HalvaneManager::SendEventAfterInitRoutine(std::string eventName, std::string context) {
    // Already initialized: sent at once, in order with the events around it.
    if (!initialized) co_await Engine::WaitUntil([] { return initialized; });
    try {
        // Level and stage are read here, when the event goes out, so a waiting event carries the
        // values stored by then and not those of the moment it was queued.
        SendEvent(eventName, context);
    } catch (const std::exception&) {
        // A queued event is best effort: its failure must not end the services' routines.
    }
}

void HalvaneManager::LevelStart(int level, const std::string& context) {
    CrashReportCustomKey("level_start", std::to_string(level));
    SendEvent("level_start", level, 0, context);
    // Stored for the events that follow; level_start itself gets its level as an argument and
    // stage 0.
    PlayerPrefs::SetInt("halvane_level", level);
    SaveSettings();
    _level_started = true;
}

void HalvaneManager::LevelComplete(int level, const std::string& context) {
    SendEvent("level_complete", level, 0, context);
    _level_started = false;
    for (const AttributionLevelEndTokens& entry : HalvaneRemoteConfig::GetParsedTokens()) {
        // Only the first entry for this level counts: the break below ends the search even when
        // its token is empty.
        if (entry.endLevel != level) continue;
        if (!entry.endToken.empty()) {
            // A failure in the attribution library is logged and goes no further, so the level end
            // step after the loop still runs.
            try {
                Engine::AttributionSdk::TrackEvent({entry.endToken, {{"level", std::to_string(level)}}});
            } catch (const std::exception& e) {
                Engine::Log::Error("Halvane", std::string("Attribution level end failed: ") + e.what());
            }
        }
        break;
    }
    const int32_t firebaseLevelEnd = HalvaneRemoteConfig::gameSettings.firebase_level_end;
    // A setting of 0 or less turns this step off, even for a level numbered 0.
    if (firebaseLevelEnd == level && firebaseLevelEnd > 0) HalvanePlatformManager::WrapperLevelEnd(level);
}

void HalvaneManager::LevelFail(int level, const std::string& context) {
    SendEvent("level_fail", level, 0, context);
    // Cleared just as in LevelComplete, so the flag is true only between a level's start and its
    // end; no attribution is tracked for a failed level.
    _level_started = false;
}

void HalvaneManager::StageStart(int level, int stage, const std::string& context) {
    SendEvent("stage_start", level, stage, context);
    // Later events without a stage of their own report this one; StageComplete and StageFail leave
    // it stored.
    PlayerPrefs::SetInt("halvane_stage", stage);
    SaveSettings();
}

void HalvaneManager::StageComplete(int level, int stage, const std::string& context) {
    SendEvent("stage_complete", level, stage, context);
}

void HalvaneManager::StageFail(int level, int stage, const std::string& context) {
    SendEvent("stage_fail", level, stage, context);
}

void HalvaneManager::SoftIncome(int amount, int total, const std::string& place) {
    // Goes through the short SendEvent, so the stored level and stage are added to the amounts.
    SendEvent("soft_income", EconomyContext(amount, total, place));
}

void HalvaneManager::SoftOutcome(int amount, int total, const std::string& place) {
    SendEvent("soft_outcome", EconomyContext(amount, total, place));
}

void HalvaneManager::HardIncome(int amount, int total, const std::string& place) {
    SendEvent("hard_income", EconomyContext(amount, total, place));
}

void HalvaneManager::HardOutcome(int amount, int total, const std::string& place) {
    SendEvent("hard_outcome", EconomyContext(amount, total, place));
}

void HalvaneManager::ProgressionStart(const std::string& world, const std::string& stage, int seq) {
    SendEvent("progression_start", EventJson::Dump(ProgressionContext(world, stage, seq)));
}

void HalvaneManager::ProgressionCompleted(const std::string& world, const std::string& stage, int seq,
                                          int duration) {
    nlohmann::ordered_json j = ProgressionContext(world, stage, seq);
    // Added after the shared keys, so duration is written last, behind world, stage and seq.
    j["duration"] = duration;
    SendEvent("progression_completed", EventJson::Dump(j));
}

void HalvaneManager::ProgressionFailed(const std::string& world, const std::string& stage, int seq) {
    SendEvent("progression_failed", EventJson::Dump(ProgressionContext(world, stage, seq)));
}

void HalvaneManager::SendEventPromoShow(const std::string& promoTargetAppName, const std::string& placement) {
    // The placement goes into the envelope and the promoted app's name into the context; network
    // values stay empty and revenue 0.
    SendAdEvent("promo_show", placement, PromoContext(promoTargetAppName), true);
}

void HalvaneManager::SendEventPromoClick(const std::string& promoTargetAppName, const std::string& placement) {
    SendAdEvent("promo_click", placement, PromoContext(promoTargetAppName), true);
}

void HalvaneManager::LogGameLoadTime() {
    if (isLoadTimeAlreadySent) return;
    // Set before anything is sent, so a repeated call does nothing even if the sending fails.
    isLoadTimeAlreadySent = true;
    CrashReportCustomKey("game_start", "");
    // Both times become signed before the subtraction, so a clock that was set back gives a
    // negative number and not a huge one. A start at 1000 and a call at 1012 send "12".
    const int64_t loadTime = static_cast<int64_t>(CurrentTimestampInSeconds()) -
                             static_cast<int64_t>(HalvanePlatformManager::GetApplicationStartTimestamp());
    // The layout the backend reads: one blank after each colon, none after the comma.
    SendEvent("game_start", "{\"load_time\": " + EventJson::Quote(std::to_string(loadTime)) +
                                ",\"session_nr\": " + EventJson::Quote(std::to_string(gameStartCount)) + "}");
}

}  // namespace HalvaneSpace
