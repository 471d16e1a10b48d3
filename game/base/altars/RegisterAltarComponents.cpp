/*
 * Registers the altar types together with the widget that Sacrificer looks up on its instantiated
 * template. Cauldron adds no members of its own but is still registered as a separate type, since
 * Sacrificer tells it apart by its dynamic type.
 */
#include "game/base/altars/RegisterAltarComponents.h"

#include "game/base/altars/Cauldron.h"
#include "game/base/altars/Sacrificer.h"
#include "game/base/altars/SacrificerAnimationsHandler.h"
#include "game/base/altars/SacrificerRitualEvents.h"
#include "game/base/altars/VolcanoSacrificer.h"
#include "game/ui/UISacrificerProgress.h"

void RegisterAltarComponents(Engine::ComponentRegistry& registry) {
    registry.Register<Cauldron>("Cauldron");
    registry.Register<Sacrificer>("Sacrificer");
    registry.Register<VolcanoSacrificer>("VolcanoSacrificer");
    registry.Register<SacrificerAnimationsHandler>("SacrificerAnimationsHandler");
    registry.Register<SacrificerRitualEvents>("SacrificerRitualEvents");
    // Nothing draws the pile widget yet; the altar's widget template only needs the type.
    registry.Register<UISacrificerProgress>("UISacrificerProgress");
}
