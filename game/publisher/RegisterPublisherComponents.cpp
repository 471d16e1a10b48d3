/*
 * Ties each component class to the text name under which the registry knows it, with the
 * HalvaneSpace classes listed without their namespace. The names are plain strings, separate from
 * the C++ types, so renaming a class leaves them unchanged, while changing a string here breaks
 * scene files that use the old one.
 */
#include "game/publisher/RegisterPublisherComponents.h"

#include "game/publisher/GdprPopup.h"
#include "game/publisher/HalvaneLocalizationText.h"
#include "game/publisher/PerkPack.h"
#include "game/publisher/ResourcePack.h"
#include "game/ui/UIArmyOfferPopup.h"
#include "game/ui/hud/UIRewardedOffer.h"
#include "game/ui/hud/UITimeExtenderAd.h"
#include "game/ui/world/UIResourcePackAd.h"

void RegisterPublisherComponents(Engine::ComponentRegistry& registry) {
    registry.Register<HalvaneSpace::GdprPopup>("GdprPopup");
    registry.Register<HalvaneSpace::HalvaneLocalizationText>("HalvaneLocalizationText");
    registry.Register<ResourcePack>("ResourcePack");
    registry.Register<PerkPack>("PerkPack");
    // The interface of the rewarded offers comes with them.
    registry.Register<UIResourcePackAd>("UIResourcePackAd");
    registry.Register<UIRewardedOffer>("UIRewardedOffer");
    registry.Register<UIArmyOfferPopup>("UIArmyOfferPopup");
    registry.Register<UITimeExtenderAd>("UITimeExtenderAd");
}
