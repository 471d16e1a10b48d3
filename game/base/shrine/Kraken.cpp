/*
 * Fires the animator triggers for emerging and for idling; without an animator both calls do
 * nothing.
 */
#include "game/base/shrine/Kraken.h"

void Kraken::RegisterFields(Engine::TypeBinding<Kraken>& b) {
    b.Field("animator", &Kraken::animator);
}

void Kraken::Emerge() {
    if (animator) animator->SetTrigger("Emerge");
}

void Kraken::SkipToIdle() {
    if (animator) animator->SetTrigger("IsActive");
}
