/*
 * Specialises the rewarded pack: each override runs the base step first and then adds its own, and
 * only a successful reward goes on to give the player the perk and disable the pack.
 */
#include "game/publisher/PerkPack.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/base/character/Player.h"
#include "game/foundation/core/The.h"
#include "game/ui/world/UIResourcePackAd.h"

void PerkPack::RegisterFields(Engine::TypeBinding<PerkPack>& b) { b.Field("perk", &PerkPack::perk); }

void PerkPack::Setup() {
    RewardedAdPack::Setup();
    Init(PLACEMENT, Type::PerkPack);
}

void PerkPack::SetupPackUI() {
    RewardedAdPack::SetupPackUI();
    if (UIResourcePackAd* ui = uiPack.Get()) ui->Setup(this, LABEL, "");
}

void PerkPack::Reward(bool success) {
    RewardedAdPack::Reward(success);
    if (!success) return;
    if (The::Player) The::Player->AddPerk(perk);
    Disable();
}
