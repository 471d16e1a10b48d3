#include "game/ui/UILevelXpBar.h"

#include <algorithm>
#include <string>

#include "engine/core/Format.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/foundation/data/GameUtils.h"
#include "game/foundation/save/SaveController.h"

void UILevelXpBar::RegisterFields(Engine::TypeBinding<UILevelXpBar>& b) {
    b.Field("fill", &UILevelXpBar::fill)
        .Field("lvlText", &UILevelXpBar::lvlText)
        .Field("xpText", &UILevelXpBar::xpText);
}

void UILevelXpBar::Setup() {
    // A saved level of 0 or less reads as 1, and an unreadable table as the built-in one.
    const int32_t level = GameUtils::PlayerLevel();
    const int64_t xp = SaveController::Player().xp;
    const std::vector<int32_t> table = GameUtils::LevelXpRequirements();

    if (lvlText) lvlText->SetText(std::to_string(level));
    const size_t count = table.size();
    if (count == 0 || static_cast<size_t>(level - 1) >= count) {
        if (fill) fill->SetFillAmount(1.0f);
        if (xpText) xpText->SetText("MAX LEVEL");
        return;
    }
    const int64_t previous = level == 1 ? 0 : table[static_cast<size_t>(level - 2)];
    const int64_t next = table[std::min(static_cast<size_t>(level - 1), count - 1)];
    const int64_t progress = std::max<int64_t>(xp - previous, 0);
    const int64_t span = next - previous;
    // A table that does not grow has nothing left to earn at this level: a full bar, not a division by 0.
    if (span <= 0) {
        xpFactor = 1.0f;
        if (fill) fill->SetFillAmount(1.0f);
        if (xpText) xpText->SetText(Engine::Format("{0}/{1}", {progress, int64_t{0}}));
        return;
    }
    xpFactor = static_cast<float>(progress) / static_cast<float>(span);
    if (fill) fill->SetFillAmount(xpFactor);
    if (xpText) xpText->SetText(Engine::Format("{0}/{1}", {progress, span}));
}

Engine::Vector3 UILevelXpBar::GetXpTextPos() const {
    return xpText ? xpText->transform().position() : transform().position();
}
