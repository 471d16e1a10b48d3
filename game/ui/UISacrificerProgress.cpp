/*
 * Drives an altar pile's widget by easing its images towards stored targets. The fill and warning
 * methods mostly set those targets, and Update moves the fill amount and overlay colour there
 * frame by frame, while the count text changes at once. Setup has to run before the first warning,
 * because the pulse starts from the scale it stores.
 */
#include "game/ui/UISacrificerProgress.h"

#include <algorithm>
#include <string>

#include "engine/core/Color.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/time/Tweens.h"
#include "game/base/resources/BaseLookups.h"
#include "game/foundation/data/GameResourcesData.h"

namespace {

// Share of the remaining distance to cover this frame: rate 10 at 0.02 s gives 0.2. Without the
// upper clamp a 0.25 s frame would give 2.5 and overshoot the target.
float EaseFactor(float rate) { return std::min(1.0f, std::max(0.0f, rate * Engine::Time::deltaTime())); }

constexpr Engine::Color kYellow{1, 1, 0, 1};

} // namespace

void UISacrificerProgress::RegisterFields(Engine::TypeBinding<UISacrificerProgress>& b) {
    b.Field("icon", &UISacrificerProgress::icon)
        .Field("fill", &UISacrificerProgress::fill)
        .Field("text", &UISacrificerProgress::text)
        .Field("redOverlay", &UISacrificerProgress::redOverlay);
}

void UISacrificerProgress::Setup(Resource::Type pileType, int32_t minimumAmount) {
    _type = pileType;
    _minimum = minimumAmount;
    if (const GameResourcesData* central = BaseLookups::CentralData(); central && icon) {
        auto it = central->iconSprites.find(pileType);
        if (it != central->iconSprites.end()) icon->sprite = it->second;
    }
    _originalScale = transform().localScale();
}

// With a minimum of 5, an amount of 3 reads "3/5", yellow if the pile is full. From the minimum on
// it reads "MAX" or the plain count. A minimum below 2 skips the fraction, so an empty pile
// needing 1 shows "0".
void UISacrificerProgress::UpdateText(int32_t amount, bool full) {
    if (!text) return;
    const bool enough = amount >= _minimum;
    if (!enough && _minimum >= 2) {
        text->SetText(std::to_string(amount) + "/" + std::to_string(_minimum));
        text->SetColor(full ? kYellow : Engine::Color::white());
    } else if (full) {
        text->SetText("MAX");
        text->SetColor(kYellow);
    } else {
        text->SetText(std::to_string(amount));
        text->SetColor(Engine::Color::white());
    }
}

// Both values go to zero: with the target left alone, Update would ease the bar back up.
void UISacrificerProgress::ResetFill() {
    _targetFill = 0.0f;
    if (fill) fill->SetFillAmount(0.0f);
}

void UISacrificerProgress::ToggleWarning(bool value) {
    // Repeating the current state does nothing, so a caller may report it every frame without
    // restarting the pulse.
    if (value == _warningShown) return;
    _warningShown = value;
    _targetWarningAlpha = value ? 1.0f : 0.0f;
    // Switching off just lets the overlay fade; a pulse under way is left to finish.
    if (!value) return;
    Engine::Transform& t = transform();
    // Stop a running pulse before restoring the scale, or it would go on writing its own values
    // over the new one.
    Engine::Tweens::Kill(&t);
    Engine::Tweens::Kill(this);
    t.SetLocalScale(_originalScale);
    // The even number of yoyo legs ends at the original scale: up to 1.15 and back, twice, 0.6 s
    // in all.
    Engine::Tweens::Scale(t, _originalScale * PulseScale, PulseLegSeconds)
        .SetEase(Engine::Ease::InOutSine)
        .SetLoops(4, Engine::LoopType::Yoyo);
}

void UISacrificerProgress::Update() {
    if (redOverlay) {
        const Engine::Color target{1, 1, 1, _targetWarningAlpha};
        const Engine::Color c = redOverlay->color();
        const float k = EaseFactor(WarningRate);
        redOverlay->SetColor({c.r + (target.r - c.r) * k, c.g + (target.g - c.g) * k, c.b + (target.b - c.b) * k,
                              c.a + (target.a - c.a) * k});
    }
    if (fill) {
        const float f = fill->fillAmount();
        fill->SetFillAmount(f + (_targetFill - f) * EaseFactor(FillRate));
    }
}
