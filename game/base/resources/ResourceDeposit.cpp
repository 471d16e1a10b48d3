/*
 * Takes a deposit through hits, depletion and regrowth. The player and farmer paths both go
 * through ReceiveHit, and only a hit it accepts goes on to the loot: physical stacks for the
 * player, single items thrown onto the stack for a farmer. Update watches the time since the first
 * hit and starts RegrowSequence, which resets the count, collider and visuals. These steps share
 * _hitCount, _regenTimestamp and _regrowSequencePlaying.
 */
#include "game/base/resources/ResourceDeposit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "engine/time/Awaitables.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/Tweens.h"
#include "game/ai/AIFarmer.h"
#include "game/base/resources/BaseLookups.h"
#include "game/base/resources/Gatherer.h"
#include "game/base/resources/Loot.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/core/GameTime.h"
#include "game/presentation/sound/Sounds.h"
#include "game/publisher/HalvaneManager.h"

void ResourceDeposit::RegisterFields(Engine::TypeBinding<ResourceDeposit>& b) {
    b.Field("data", &ResourceDeposit::data)
        .Field("visualHolder", &ResourceDeposit::visualHolder)
        .Field("visualStages", &ResourceDeposit::visualStages)
        .Field("hitFx", &ResourceDeposit::hitFx)
        .Field("regrowAnim", &ResourceDeposit::regrowAnim);
}

void ResourceDeposit::Awake() {
    _collider = GetComponent<Engine::Collider>();
    if (visualHolder) _animation = visualHolder->GetComponent<Engine::Animation>();
}

void ResourceDeposit::Start() {
    if (!data) {
        Engine::Log::Warning("Deposit", "Data not found for " + name() + ", destroying object.");
        world().Destroy(&gameObject());
        return;
    }
    UpdateVisualStage();
}

void ResourceDeposit::Update() {
    // A count of 0 means the deposit is full and has no timer running. The flag keeps further
    // sequences from starting while one is still waiting on its animation.
    if (_hitCount == 0 || _regrowSequencePlaying) return;
    // The timestamp is that of the first hit, so a partly hit deposit regrows too and later hits
    // do not postpone it. With a timestamp of 1000 and a duration of 60, regrowth starts once the
    // clock reaches 1060.
    if (GameTime::Now() < _regenTimestamp + RegrowDuration()) return;
    Engine::StartCoroutine(*this, RegrowSequence());
    if (data) BaseLookups::Play3D(data->regrowSound, transform().position());
}

int64_t ResourceDeposit::RegrowDuration() const {
    const float seconds =
        _regenTimeFactor *
        static_cast<float>(HalvaneSpace::HalvaneManager::remoteConfig.gatherables_regeneration_time);
    // Under the default rounding mode ties go to the even number: a factor of 0.5 and a remote
    // time of 5 give 2.5, which becomes 2.
    return static_cast<int64_t>(std::nearbyint(seconds));
}

void ResourceDeposit::PlayerGather(Gatherer* gatherer) {
    // The hit is counted before any loot is considered, so with gathering disabled it still wears
    // the deposit down and only the loot is left out. A null gatherer gives loot without a fly
    // target.
    if (ReceiveHit()) SpawnPhysicalLoot(gatherer ? &gatherer->transform() : nullptr);
}

void ResourceDeposit::OnFarm(AIFarmer* farmer) {
    FarmerGather(farmer);
}

void ResourceDeposit::FarmerGather(AIFarmer* farmer) {
    if (ReceiveHit()) SpawnBotLoot(farmer);
}

void ResourceDeposit::RestoreFull() {
    // Skips the timer but not the animation: the count returns to 0 only after the wait in
    // RegrowSequence.
    Engine::StartCoroutine(*this, RegrowSequence());
}

bool ResourceDeposit::ReceiveHit() {
    // A hit accepted during regrowth would be wiped out when the sequence sets the count back to
    // 0.
    if (_regrowSequencePlaying || !data) return false;
    // The game clock, not the live device clock: a clock change during play must not move regrowth.
    if (_hitCount == 0) _regenTimestamp = GameTime::Now();
    _hitCount += 1;
    // Depletion comes before the stage update, the effects and the loot, so listeners of
    // onResourceDepleted see the final count but not yet the loot of this hit.
    if (_hitCount >= data->totalHitCount) Deplete();
    UpdateVisualStage();
    if (hitFx) hitFx->Play();
    if (_animation) _animation->Play();
    const Engine::Vector3 at = transform().position();
    BaseLookups::Play3D(data->hitSound, at);
    if (const Sounds* sounds = BaseLookups::SoundRegistry()) BaseLookups::Play3D(sounds->hitAddon, at);
    return true;
}

void ResourceDeposit::Deplete() {
    if (_collider) _collider->SetEnabled(false);
    _isDepleted = true;
    // With stages the depleted look is stage 0, which the stage update in ReceiveHit selects next;
    // only a deposit without stages hides its whole holder.
    if (visualStages.empty() && visualHolder) visualHolder->SetActive(false);
    onResourceDepleted.Invoke();
}

int ResourceDeposit::VisualStageIndex() const {
    const int n = static_cast<int>(visualStages.size());
    if (n == 0) return -1;
    const int total = data ? data->totalHitCount : 0;
    // Without a positive total there is no fraction to compute, and the full stage is shown.
    if (total <= 0) return n - 1;
    const float remaining = static_cast<float>(total - _hitCount) / static_cast<float>(total);
    // Rounding up keeps stage 0 for a deposit with no hits left. With 3 stages and 4 hits in
    // total, 1 hit leaves 0.75 * 2 = 1.5, so stage 2; 2 and 3 hits give stage 1; the 4th gives
    // stage 0.
    const int index = static_cast<int>(std::ceil(remaining * static_cast<float>(n - 1)));
    return std::clamp(index, 0, n - 1);
}

void ResourceDeposit::UpdateVisualStage() {
    const int shown = VisualStageIndex();
    for (int i = 0; i < static_cast<int>(visualStages.size()); ++i)
        if (visualStages[i]) visualStages[i]->SetActive(i == shown);
}

void ResourceDeposit::SpawnPhysicalLoot(Engine::Transform* flyTarget) {
    if (!_gatheringEnabled || !data) return;
    const Engine::Vector3 at = transform().position();
    BaseLookups::Play3D(data->lootSpawnSound, at);
    for (int i = 0; i < data->lootStacksPerHit; ++i) {
        const Engine::Vector2 c = Engine::Random::insideUnitCircle();
        // Stacks start one unit up and at most one unit sideways from the deposit, each carrying
        // amountPerStack.
        Loot::Spawn(data->lootType, at + Engine::Vector3(c.x, 1.0f, c.y), flyTarget, data->amountPerStack,
                    true, Engine::Vector3::zero(), 1.0f);
    }
}

// Each unit lands on the farmer's stack as its own item; the stack top is taken once, at the throw.
void ResourceDeposit::SpawnBotLoot(AIFarmer* farmer) {
    if (!_gatheringEnabled || !data || !farmer) return;
    const Engine::Vector3 at = transform().position();
    BaseLookups::Play3D(data->lootSpawnSound, at);
    const GameResourcesData* central = BaseLookups::CentralData();
    const Engine::TemplateRef visual = central ? central->GetResourceVisual(data->lootType) : nullptr;
    if (!visual) return;
    const Engine::Vector3 top = farmer->GetStackTopPosition();
    // The landing callback runs after this method has returned, so it holds the farmer and the
    // item through Ref and checks both before using them.
    const Engine::Ref<AIFarmer> carrier(farmer);
    // Farmers get single units instead of stacks: 3 stacks of 2 become 6 items that add 1 each on
    // landing, the same total the player's stacks carry.
    const int units = data->lootStacksPerHit * data->amountPerStack;
    for (int i = 0; i < units; ++i) {
        Engine::GameObject* item = world().Instantiate(*visual, at, Engine::Quaternion::identity());
        const Engine::Ref<Engine::Transform> landed(&item->transform());
        Engine::Tweens::Jump(item->transform(), top, 2.0f, 1, 0.25f).OnComplete([carrier, landed] {
            AIFarmer* f = carrier.Get();
            if (f && landed) f->AddResourceToStorage(1, landed.Get());
        });
    }
}

Engine::Routine ResourceDeposit::RegrowSequence() {
    // Raised before the wait, because Update and ReceiveHit both rely on it while the animation
    // plays.
    _regrowSequencePlaying = true;
    if (FromToAnimation* anim = regrowAnim.Get()) {
        // Restart enables it like the first time: an animation still enabled from the last regrowth
        // would otherwise rest at its end.
        anim->Restart();
        co_await Engine::WaitForSeconds(anim->GetTotalDuration());
    }
    _regrowSequencePlaying = false;
    _hitCount = 0;
    if (_collider) _collider->SetEnabled(true);
    _isDepleted = false;
    // The count is already 0 here, so the stage update selects the last, full stage. It must stay
    // after the reset above.
    if (!visualStages.empty())
        UpdateVisualStage();
    else if (visualHolder)
        visualHolder->SetActive(true);
}
