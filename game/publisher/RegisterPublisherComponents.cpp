#include "game/publisher/RegisterPublisherComponents.h"

#include "game/publisher/GdprPopup.h"
#include "game/publisher/HalvaneLocalizationText.h"

void RegisterPublisherComponents(Engine::ComponentRegistry& registry) {
    registry.Register<HalvaneSpace::GdprPopup>("GdprPopup");
    registry.Register<HalvaneSpace::HalvaneLocalizationText>("HalvaneLocalizationText");
}
