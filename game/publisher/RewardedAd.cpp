/*
 * Lets one ad request per component run at a time: PlayAd raises waitingForResponse and passes
 * Publisher a callback, and the Reward it calls lowers the flag again.
 */
#include "game/publisher/RewardedAd.h"

#include "engine/scene/Object.h"
#include "game/publisher/Halvane.h"
#include "game/publisher/Publisher.h"

void RewardedAd::Init(const std::string& rewardedId, Type rewardedType) {
    id = rewardedId;
    type = rewardedType;
}

bool RewardedAd::IsAdAvailable() const { return Halvane::RewardedAvailable(id); }

void RewardedAd::PlayAd() {
    if (!IsAdAvailable() || waitingForResponse) return;
    // Set before the request, so a callback that comes at once still has the last word.
    waitingForResponse = true;
    // The result may come after a scene change has taken this component away.
    Engine::Ref<RewardedAd> self(this);
    Publisher::ShowRewarded(id, [self](bool success) {
        if (RewardedAd* ad = self.Get()) ad->Reward(success);
    });
}

// An override has to clear the flag as well, or PlayAd stays blocked.
void RewardedAd::Reward(bool success) {
    (void)success;
    waitingForResponse = false;
}
