/*
 * Writes the army's count and capacity into one label whenever UpdateCounter is called.
 */
#include "game/ui/hud/UIArmyCounter.h"

#include "engine/core/Format.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/combat/CombatInstance.h"

void UIArmyCounter::RegisterFields(Engine::TypeBinding<UIArmyCounter>& b) {
    b.Field("counterText", &UIArmyCounter::counterText);
}

void UIArmyCounter::UpdateCounter() {
    if (!counterText) return;
    const int64_t count = CombatInstance::GetTotalArmyCount();
    const int64_t capacity = CombatInstance::GetTotalArmyCapacity();
    // 3 of 10 gives a red 3 followed by "/10"; 10 of 10, or more, stays plain.
    counterText->SetText(
        Engine::Format(count < capacity ? "<color=red>{0}</color>/{1}" : "{0}/{1}", {count, capacity}));
}
