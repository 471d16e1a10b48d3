/*
 * Draws a debug bar over a unit and keeps it in step with combat. Start finds the unit above it in
 * the hierarchy and hands its combat component to Setup, which builds a cooldown image per ability
 * and subscribes to the debug switch. Update then refreshes cooldowns, health and status effects,
 * or hides the bar when the unit is gone or unavailable. Status chips are keyed by effect pointer,
 * so entries for freed effects must be dropped before the pointers are used again.
 */
#include "game/ui/world/UIUnitInfo.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Color.h"
#include "engine/core/Format.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "game/combat/Ability.h"
#include "game/combat/CombatComponent.h"
#include "game/combat/StatusEffect.h"
#include "game/combat/Unit.h"
#include "game/devtools/DebuggerCombat.h"
#include "game/ui/hud/UIStatusEffect.h"

namespace {

const Engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
const Engine::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
const Engine::Color kCyan{0.0f, 1.0f, 1.0f, 1.0f};
const Engine::Color kYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

} // namespace

void UIUnitInfo::RegisterFields(Engine::TypeBinding<UIUnitInfo>& b) {
    b.Field("cooldownList", &UIUnitInfo::cooldownList)
        .Field("cooldownPrefab", &UIUnitInfo::cooldownPrefab)
        .Field("healthImage", &UIUnitInfo::healthImage)
        .Field("uiStatusEffectPrefab", &UIUnitInfo::uiStatusEffectPrefab)
        .Field("statusEffectsParent", &UIUnitInfo::statusEffectsParent)
        .Field("damage", &UIUnitInfo::damage);
}

void UIUnitInfo::Awake() { transform().SetRotation(Engine::Quaternion::identity()); }

void UIUnitInfo::Start() {
    // The search starts at the parent; with no unit found there, Start does not run Setup, and so
    // does not subscribe to the switch.
    if (Engine::Transform* parent = transform().parent()) _unit = parent->gameObject().GetComponentInParent<Unit>();
    if (Unit* unit = _unit.Get()) Setup(unit->Combat());
    // Hides the bar whatever Setup just chose; a later switch event or Toggle call shows it.
    Toggle(false);
}

void UIUnitInfo::Setup(CombatComponent* combat) {
    _combat = combat;
    // Both lists are rebuilt together, because UpdateCooldowns pairs them by index.
    _cooldowns.clear();
    _abilities.clear();
    if (combat && cooldownPrefab && cooldownList) {
        for (const std::shared_ptr<Ability>& ability : combat->Abilities()) {
            Engine::GameObject* copy = world().Instantiate(*cooldownPrefab, cooldownList.Get());
            // An entry is stored even when the copy has no image, which keeps the indexes aligned
            // with the abilities.
            _cooldowns.emplace_back(copy->GetComponent<Engine::Image>());
            _abilities.push_back(ability);
            Engine::Text* label = copy->GetComponentInChildren<Engine::Text>(true);
            if (label && ability && ability->Data()) label->SetText(Upper(ability->Data()->simplifiedName));
        }
    }
    if (healthImage) _healthValue = healthImage->gameObject().GetComponentInChildren<Engine::Text>(true);
    if (auto* canvas = gameObject().GetComponent<Engine::Canvas>()) canvas->worldCamera = Engine::Camera::main();
    // The handler is added once, however often Setup runs, so OnDestroy has a single one to
    // remove. It holds a checked reference and not a raw pointer to this bar.
    if (!_initialized) {
        _initialized = true;
        Engine::Ref<UIUnitInfo> self = this;
        _switchHandler = DebuggerCombat::onUnitBarChanged.Add([self](bool on) {
            if (UIUnitInfo* info = self.Get()) info->Toggle(on);
        });
    }
    Toggle(DebuggerCombat::unitBars);
}

void UIUnitInfo::Toggle(bool on) { gameObject().SetActive(on && DebuggerCombat::unitBars); }

void UIUnitInfo::Update() {
    Unit* unit = _unit.Get();
    if (!unit || !_combat) {
        if (!unit) gameObject().SetActive(false);
        return;
    }
    if (!unit->IsAvailable()) {
        gameObject().SetActive(false);
        return;
    }
    UpdateCooldowns();
    UpdateHealth(*unit);
    UpdateStatusEffects(*unit);
}

void UIUnitInfo::UpdateCooldowns() {
    for (size_t i = 0; i < _abilities.size() && i < _cooldowns.size(); ++i) {
        Engine::Image* image = _cooldowns[i].Get();
        // The bar does not keep abilities alive: one that has been freed is skipped and its image
        // keeps its last look.
        const std::shared_ptr<Ability> ability = _abilities[i].lock();
        if (!image || !ability || !ability->Data()) continue;
        const AbilityData& data = *ability->Data();
        // Cooldown wins over casting: 3 left of 12 fills a quarter in red, while a cast at 0.5 of
        // 2 fills a quarter in cyan. The castTime test also keeps that division off zero.
        if (ability->Cooldown() > 0.0f) {
            image->SetFillAmount(ability->Cooldown() / data.cooldown);
            image->SetColor(kRed);
        } else if (data.castTime > 0.0f && ability->IsActive()) {
            image->SetFillAmount(ability->CastProgress() / data.castTime);
            image->SetColor(kCyan);
        } else {
            image->SetFillAmount(1.0f);
            image->SetColor(kGreen);
        }
    }
}

void UIUnitInfo::UpdateHealth(Unit& unit) {
    const float maxHealth = unit.GetFinalStatValue(EffectType::MaxHealth);
    const float fraction = maxHealth > 0.0f ? static_cast<float>(unit.Health()) / maxHealth : 0.0f;
    if (Engine::Image* image = healthImage.Get()) {
        image->SetFillAmount(fraction);
        // Each limit belongs to the better colour: exactly 0.5 is green, 0.25 is yellow and 0.24
        // is red.
        image->SetColor(fraction >= 0.5f ? kGreen : fraction >= 0.25f ? kYellow : kRed);
    }
    if (Engine::Text* text = damage.Get())
        text->SetText(Engine::FormatNumber(static_cast<double>(unit.GetFinalStatValue(EffectType::Damage)), "N2"));
    if (Engine::Text* text = _healthValue.Get())
        text->SetText(Engine::FormatNumber(static_cast<int64_t>(unit.Health()), "N"));
}

void UIUnitInfo::UpdateStatusEffects(Unit& unit) {
    const Unit::StatusList& effects = unit.StatusEffects();
    // A chip whose effect left the list would read it after it is freed: it goes with it.
    for (auto it = _effectMap.begin(); it != _effectMap.end();) {
        // Compares addresses only, since the effect behind the key may already be freed.
        const bool listed = std::any_of(effects.begin(), effects.end(),
                                        [&](const std::unique_ptr<StatusEffect>& e) { return e.get() == it->first; });
        if (listed) {
            ++it;
            continue;
        }
        if (UIStatusEffect* chip = it->second.Get()) world().Destroy(&chip->gameObject());
        it = _effectMap.erase(it);
    }
    for (const std::unique_ptr<StatusEffect>& effect : effects) {
        const auto found = _effectMap.find(effect.get());
        if (effect->Active() && found == _effectMap.end()) {
            if (!uiStatusEffectPrefab || !statusEffectsParent) continue;
            Engine::GameObject* copy = world().Instantiate(*uiStatusEffectPrefab, statusEffectsParent.Get());
            UIStatusEffect* chip = copy->GetComponent<UIStatusEffect>();
            if (chip) chip->Setup(effect.get(), false);
            // Recorded even when the copy has no chip component, so no further copy is made for
            // this effect on later frames.
            _effectMap[effect.get()] = chip;
        } else if (!effect->Active() && found != _effectMap.end()) {
            // An inactive effect still in the list loses its chip, and gets a new one if it
            // becomes active again.
            if (UIStatusEffect* chip = found->second.Get()) world().Destroy(&chip->gameObject());
            _effectMap.erase(found);
        }
    }
}

void UIUnitInfo::OnDestroy() {
    if (_initialized) DebuggerCombat::onUnitBarChanged.Remove(_switchHandler);
}
