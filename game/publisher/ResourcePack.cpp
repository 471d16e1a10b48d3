/*
 * Pays the player an amount of one resource when a rewarded ad succeeds. The base class drives it:
 * activation calls UpdateReward, which fills _reward from the remote config, and then SetupPackUI,
 * which puts that amount on the button, so the order matters. After the ad, Reward pays what
 * _reward holds, into the inventory or as loot cut up by GenerateChunks, and sets the time at
 * which the base's GameUpdate brings the pack back.
 */
#include "game/publisher/ResourcePack.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/base/character/Player.h"
#include "game/base/resources/Loot.h"
#include "game/foundation/core/GameTime.h"
#include "game/foundation/core/The.h"
#include "game/foundation/core/Utils.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/save/SaveController.h"
#include "game/publisher/HalvaneManager.h"
#include "game/ui/WorldText.h"
#include "game/ui/world/UIResourcePackAd.h"

namespace {

const HalvaneSpace::RemoteGameConfig& Remote() { return HalvaneSpace::HalvaneManager::remoteConfig; }

}  // namespace

void ResourcePack::RegisterFields(Engine::TypeBinding<ResourcePack>& b) {
    b.Field("lootType", &ResourcePack::lootType)
        .Field("onlyText", &ResourcePack::onlyText)
        .Field("stackAmount", &ResourcePack::stackAmount);
}

void ResourcePack::Setup() {
    // The base Setup already activates the pack, which runs this class's UpdateReward and
    // SetupPackUI; Init then sets the id that PlayAd asks for.
    RewardedAdPack::Setup();
    Init(PLACEMENT, Type::ResourcePack);
}

void ResourcePack::UpdateReward() {
    _reward.type = lootType;
    const auto& remote = Remote();
    switch (lootType) {
        case Resource::Type::Gold: _reward.amount = remote.ad_resource_pack_gold_amount; break;
        case Resource::Type::Wood: _reward.amount = remote.ad_resource_pack_wood_amount; break;
        case Resource::Type::Stone: _reward.amount = remote.ad_resource_pack_stone_amount; break;
        case Resource::Type::Pumpkin: _reward.amount = remote.ad_resource_pack_pumpkin_amount; break;
        case Resource::Type::Mushroom: _reward.amount = remote.ad_resource_pack_mushroom_amount; break;
        // Other types keep the amount _reward already holds.
        default: break;
    }
}

void ResourcePack::SetupPackUI() {
    RewardedAdPack::SetupPackUI();
    if (UIResourcePackAd* ui = uiPack.Get())
        ui->Setup(this, "+" + std::to_string(_reward.amount), GameResources::GetResourceIconName(_reward.type));
}

void ResourcePack::Reward(bool success) {
    // Runs on failure too, since it clears waitingForResponse; a failed ad leaves the pack active
    // for another try.
    RewardedAdPack::Reward(success);
    if (!success) return;
    const Engine::Vector3 at = transform().position();
    if (onlyText) {
        SaveController::Inventory().AddResource(_reward.type, _reward.amount);
        ShowFloatingText(at, _reward.amount, _reward.type);
    } else {
        RewardStacks(at, _reward.amount, _reward.type, stackAmount, false);
    }
    // The base has set active to false, so GameUpdate now waits for this second: at 1000 with a
    // respawn time of 300 the pack returns at 1300.
    activateAt = GameTime::Now() + Remote().ad_resource_pack_respawn_time;
    Disable();
}

std::vector<int> ResourcePack::GenerateChunks(int amount, int wantedStacks) {
    // Whole division can give more chunks than wanted: 25 in 10 stacks has size 2, so twelve
    // chunks of 2 and a last one of 1.
    int size = wantedStacks > 0 ? amount / wantedStacks : 1;
    // A size of 0 would keep the loop below from ever ending; 5 in 10 stacks becomes five chunks
    // of 1.
    if (size < 2) size = 1;
    std::vector<int> chunks;
    int left = amount;
    while (left > size) {
        chunks.push_back(size);
        left -= size;
    }
    // Here left is at most size, so the chunks add up to amount; an amount of 0 or less gives no
    // chunks.
    if (left > 0) chunks.push_back(left);
    return chunks;
}

void ResourcePack::RewardStacks(Engine::Vector3 position, int amount, Resource::Type type, int wantedStacks,
                                bool showText) {
    Engine::Transform* target = The::Player ? The::Player->GetCharacterTransform() : nullptr;
    for (int chunk : GenerateChunks(amount, wantedStacks))
        Loot::Spawn(type, position + Utils::RandomPointInAnnulusVector3(0.5f, 2.0f), target, chunk, true,
                    Engine::Vector3::zero(), 1.0f);
    if (showText) ShowFloatingText(position, amount, type);
}

void ResourcePack::ShowFloatingText(Engine::Vector3 position, int amount, Resource::Type type) {
    WorldText::Spawn("+" + std::to_string(amount) + "{0}", position + Engine::Vector3(0.0f, 3.0f, 0.0f),
                     Engine::Color::white(), 10.0f, GameResources::GetResourceIconName(type), false);
}
