/*
 * Relays an altar's progress signal to one of two scene events, chosen by the signal's bool, for
 * as long as this component is enabled.
 */
#include "game/base/altars/SacrificerRitualEvents.h"

#include "game/base/altars/Sacrificer.h"

void SacrificerRitualEvents::RegisterFields(Engine::TypeBinding<SacrificerRitualEvents>& b) {
    b.Field("sacrificer", &SacrificerRitualEvents::sacrificer)
        .Field("onProgressStarted", &SacrificerRitualEvents::onProgressStarted)
        .Field("onProgressEnded", &SacrificerRitualEvents::onProgressEnded);
}

void SacrificerRitualEvents::OnEnable() {
    Sacrificer* altar = sacrificer.Get();
    // A non-zero handler means the lambda is already attached, and attaching it twice would fire
    // each event twice.
    if (!altar || _handler != 0) return;
    _subscribed = altar;
    _handler = altar->onProgressStateChanged.Add([this](bool value) {
        if (value) {
            onProgressStarted.Invoke();
        } else {
            onProgressEnded.Invoke();
        }
    });
}

void SacrificerRitualEvents::OnDisable() {
    // Detaches from the altar that was subscribed to, even if the public field has since changed.
    if (Sacrificer* altar = _subscribed.Get(); altar && _handler != 0) altar->onProgressStateChanged.Remove(_handler);
    _subscribed.Reset();
    _handler = 0;
}
