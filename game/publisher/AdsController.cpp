/*
 * Decides when an interstitial may be shown and runs a countdown before it. Init hooks the
 * game-loaded event, which sets up resource packs and the banner by player level. A request passes
 * its checks in TryToShowInterstitial, then either shows at once or starts a tween that reports
 * progress and, on completion, calls ShowInterstitial. All state is static and shared by every
 * caller, so only one countdown exists at a time.
 */
#include "game/publisher/AdsController.h"

#include "engine/time/Ease.h"
#include "engine/time/Tweens.h"
#include "game/base/buildings/BaseManager.h"
#include "game/devtools/DebuggerBase.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/core/The.h"
#include "game/foundation/core/Utils.h"
#include "game/foundation/data/GameUtils.h"
#include "game/foundation/save/SaveController.h"
#include "game/publisher/Halvane.h"
#include "game/publisher/HalvaneManager.h"
#include "game/publisher/Publisher.h"
#include "game/publisher/ResourcePack.h"
#include "game/ui/core/UIManager.h"

#include <cmath>
#include <utility>

namespace {

const HalvaneSpace::RemoteGameConfig& Remote() { return HalvaneSpace::HalvaneManager::remoteConfig; }
int32_t PlayerLevel() { return SaveController::Player().level; }

// Each event starts with a handler, so raising one never depends on listeners.
template <class... Args> Engine::Event<Args...> WithEmptyHandler() {
    // Built by a function because the static events below need their first handler at
    // initialization; ResetForTests uses it again to drop added listeners.
    Engine::Event<Args...> event;
    event.Add([](Args...) {});
    return event;
}

}  // namespace

Engine::Event<float> AdsController::OnInterstitialProgress = WithEmptyHandler<float>();
Engine::Event<> AdsController::OnInterstitialEnded = WithEmptyHandler<>();
Engine::Event<std::string, bool> AdsController::OnRewardedFinished = WithEmptyHandler<std::string, bool>();
Engine::Tween AdsController::interstitialDelay;
bool AdsController::_initialized = false;
int AdsController::_gatherAction = 0;

void AdsController::Init() {
    if (_initialized) return;
    OnRewardedFinished.Add([](std::string id, bool success) { OnAdFinished(id, success); });
    GameEvents::OnGameLoaded.Add([] { OnGameStart(); });
    _initialized = true;
}

void AdsController::OnGameStart() {
    const auto& remote = Remote();
    if (GameUtils::IsScene(GameUtils::BASE_SCENE) && The::BaseManager) {
        // A negative minimum switches the packs off for everyone. With a minimum of 5, level 4
        // deactivates them and level 5 sets them up.
        const bool packs = remote.ad_resource_pack_min_level >= 0 && PlayerLevel() >= remote.ad_resource_pack_min_level;
        for (ResourcePack* pack : The::BaseManager->GetComponentsInChildren<ResourcePack>(true)) {
            if (packs) pack->Setup();
            else pack->gameObject().SetActive(false);
        }
    }
    if (remote.min_show_banner_level >= 0 && PlayerLevel() >= remote.min_show_banner_level) Halvane::ShowBanner();
}

void AdsController::TryToShowInterstitial(const std::string& id) {
    if (DebuggerBase::forceNoAds) return;
    if (!Publisher::CanShowInterstitial(id)) return;
    if (PlayerLevel() < Remote().ad_interstitial_min_level) return;
    if (!Utils::HasConnection()) return;
    // A request during a countdown is dropped, not queued; otherwise it would replace the running
    // tween in interstitialDelay.
    if (CountdownRunning()) return;
    const int32_t delay = Remote().ad_interstitial_delay;
    if (delay <= 0) {
        ShowInterstitial(id);
        return;
    }
    // With a delay of 5, the linear ease gives a progress of 0.6 after two fifths of the time. The
    // completion lambda copies id, since the caller's string may no longer exist by then.
    interstitialDelay = Engine::Tweens::Value(1.0f, 0.0f, static_cast<float>(delay), UpdateInterstitialProgress)
                            .SetEase(Engine::Ease::Linear)
                            .OnComplete([id] { ShowInterstitial(id); });
}

void AdsController::ShowInterstitial(const std::string& id) {
    // This flag is read only here, so the countdown still runs its course and then no ad is
    // requested and OnInterstitialEnded is not raised from here.
    if (DebuggerBase::skipAds) return;
    // Asked again because the answer may have changed during the countdown.
    if (!Publisher::CanShowInterstitial(id)) return;
    Publisher::ShowInterstitial(id, [] { OnInterstitialEnded.Invoke(); });
}

void AdsController::UpdateInterstitialProgress(float progress) {
    OnInterstitialProgress.Invoke(progress);
    CheckUI();
}

void AdsController::CheckUI() {
    // Without an interface nothing tells the player an ad is coming, so none may follow.
    UIManager* ui = The::UIManager.Get();
    // Tested at every progress step, so a countdown also stops when the interface changes midway.
    if (ui && ui->IsAdSaveUI()) return;
    interstitialDelay.Kill(false);
}

void AdsController::IncreaseGathers() {
    if (HalvaneSpace::HalvaneManager::noAds) return;
    ++_gatherAction;
    if (_gatherAction < Remote().ad_interstitial_gather_actions) return;
    // The count restarts before the request and whatever its outcome. With a setting of 3, the
    // third gather asks; if that is refused, the next request comes three gathers later.
    _gatherAction = 0;
    TryToShowInterstitial("int_gathering");
}

void AdsController::ShowRewarded(const std::string& id, std::function<void(bool)> callback) {
    Publisher::ShowRewarded(id, std::move(callback));
}

void AdsController::ResetForTests() {
    interstitialDelay.Kill(false);
    interstitialDelay = Engine::Tween();
    OnInterstitialProgress = WithEmptyHandler<float>();
    OnInterstitialEnded = WithEmptyHandler<>();
    OnRewardedFinished = WithEmptyHandler<std::string, bool>();
    afterCombatInterstitialPending = false;
    _initialized = false;
    _gatherAction = 0;
}
