/*
 * Counts down in unscaled time, then respawns the player and closes itself. Setup must run before
 * each showing, since it resets the progress and the _spawned latch and reads the duration from
 * the remote config. Update then advances the fill each frame, but touches the text only when a
 * whole second has passed.
 */
#include "game/ui/UIDeathPopup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "engine/time/Tweens.h"
#include "game/base/character/Player.h"
#include "game/foundation/core/The.h"
#include "game/publisher/HalvaneManager.h"

void UIDeathPopup::RegisterFields(Engine::TypeBinding<UIDeathPopup>& b) {
    auto base = b.As<UIPopup>();
    UIPopup::RegisterFields(base);
    b.Field("secondsText", &UIDeathPopup::secondsText).Field("secondsFill", &UIDeathPopup::secondsFill);
}

void UIDeathPopup::Setup() {
    UIPopup::Setup();
    _progress = 0.0f;
    _second = 0;
    _spawned = false;
    // A negative countdown reads as none: the player comes back at once.
    _timeTarget = std::max(HalvaneSpace::HalvaneManager::remoteConfig.revive_timer, 0);
    // Needs _timeTarget set above, because the text shows the target minus the seconds elapsed.
    ShowSecond(0);
    UpdateFill();
}

void UIDeathPopup::Update() {
    if (_spawned) return;
    if (_progress < static_cast<float>(_timeTarget)) {
        _progress += Engine::Time::unscaledDeltaTime();
        UpdateFill();
        // With a target of 3 and progress 1.2, the floor is 1, the text shows 2 and the fill is
        // 0.4.
        const auto whole = static_cast<int32_t>(std::floor(_progress));
        if (whole > _second) ShowSecond(whole);
    }
    // Tested separately from the step above, so a target of 0 spawns on the first Update, and the
    // frame that reaches the target spawns without waiting for another.
    if (_progress >= static_cast<float>(_timeTarget)) {
        // Latched before Spawn, so later updates during the closing animation cannot respawn the
        // player again.
        _spawned = true;
        UpdateFill();
        Spawn();
    }
}

void UIDeathPopup::ShowSecond(int32_t second) {
    _second = second;
    if (!secondsText) return;
    secondsText->SetText(std::to_string(_timeTarget - second));
    Engine::Transform& rect = secondsText->transform();
    // Ends a punch still running on this transform, so two tweens never drive its scale together.
    Engine::Tweens::Kill(&rect);
    Engine::Tweens::PunchScale(rect, Engine::Vector3(0.75f, 0.75f, 0.75f), 0.5f, 3, 1.0f)
        .SetEase(Engine::Ease::InBounce)
        .SetUnscaled()
        .SetTarget(&rect);
}

// Full at once for a countdown of none, never 0 / 0.
void UIDeathPopup::UpdateFill() {
    if (!secondsFill) return;
    const float fill = _timeTarget > 0 ? _progress / static_cast<float>(_timeTarget) : 1.0f;
    secondsFill->SetFillAmount(std::min(fill, 1.0f));
}

void UIDeathPopup::Spawn() {
    if (The::Player) The::Player->Respawn();
    Hide(true);
}
