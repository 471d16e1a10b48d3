/*
 * Turns resources from team 0's inventory into cauldron experience and levels. Each trigger step
 * with the player inside advances a timer, and once it reaches the current interval a resource is
 * taken and its experience credited at once; the visuals flying to the bowl are only for show.
 * Experience from takes, gains and passive income meets in one total, which GameUpdate compares
 * with the requirement of the current level. Init has to run before the first GameUpdate, because
 * until then the requirement is 0 and a total of 0 would already level up.
 */
#include "game/combat/PlayerMainBuildingUnit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "engine/time/Tweens.h"
#include "game/base/character/Player.h"
#include "game/base/resources/ResourceVisual.h"
#include "game/combat/InstanceInventory.h"
#include "game/devtools/DebuggerCombat.h"
#include "game/foundation/core/JsonWrap.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameResources.h"
#include "game/presentation/sound/SoundEffect.h"
#include "game/presentation/sound/Sounds.h"
#include "game/publisher/HalvaneManager.h"
#include "game/ui/UIPerkSelectionPopup.h"
#include "game/ui/WorldText.h"
#include "game/ui/core/UIManager.h"
#include "game/ui/world/CauldronProgressBar.h"
#include "game/ui/world/UIStatusBar.h"

namespace {

// Infinity keeps the test in GameUpdate false for any finite total, so a cauldron without a
// further level needs no separate flag.
constexpr float NoRequirement = std::numeric_limits<float>::infinity();

} // namespace

void PlayerMainBuildingUnit::RegisterFields(Engine::TypeBinding<PlayerMainBuildingUnit>& b) {
    BindTowerFields(b);
    b.Field("consumableResources", &PlayerMainBuildingUnit::consumableResources)
        .Field("resourceFlyTarget", &PlayerMainBuildingUnit::resourceFlyTarget)
        .Field("cauldronBowl", &PlayerMainBuildingUnit::cauldronBowl)
        .Field("progressBar", &PlayerMainBuildingUnit::progressBar);
}

// The passive rate is copied from the remote config here, so a later change of the config does not
// reach this building. The requirement is looked up for the starting level.
void PlayerMainBuildingUnit::Init() {
    MainBuildingUnit::Init();
    _xpPerSecond = static_cast<float>(HalvaneSpace::HalvaneManager::remoteConfig.passive_xp_per_second);
    if (!_statusBar) _statusBar = GetComponentInChildren<UIStatusBar>(true);
    SetRequirementOfLevel();
    if (CauldronProgressBar* bar = progressBar.Get()) bar->ResetProgress();
}

// A table without an entry for the level leaves the cauldron where it is: it stops levelling.
void PlayerMainBuildingUnit::SetRequirementOfLevel() {
    const int32_t requirement = GetXpRequirementByLevel(_level);
    // A negative entry in the table counts as no requirement too, just like a missing one.
    _xpForLevelUp = requirement < 0 ? NoRequirement : static_cast<float>(requirement);
}

// Parses the table on the first request and keeps it for this building. The level is the index:
// with the default table level 1 needs 20 and level 10 needs 150, while level 11 is past the end
// and gives -1.
int32_t PlayerMainBuildingUnit::GetXpRequirementByLevel(int32_t level) {
    if (!_requirementsParsed) {
        _requirementsParsed = true;
        const std::string& text = HalvaneSpace::HalvaneManager::remoteConfig.cauldron_xp_requirements;
        _xpRequirements = JsonWrap<int32_t>::FromJson(text, DefaultXpRequirements);
        // Unparsable text has already warned and fallen back; an empty table would leave no level.
        if (_xpRequirements.empty()) {
            Engine::Log::Warning("Cauldron", "\"cauldron_xp_requirements\" is empty; using " +
                                                 DefaultXpRequirements);
            _xpRequirements = JsonWrap<int32_t>::FromJson(DefaultXpRequirements);
        }
    }
    if (level < 0 || static_cast<size_t>(level) >= _xpRequirements.size()) return -1;
    return _xpRequirements[static_cast<size_t>(level)];
}

// Any type but bone is worth 0, so another type listed as consumable would still leave the
// inventory but add no experience.
int32_t PlayerMainBuildingUnit::GetResourceXpValue(Resource::Type type) {
    if (type != Resource::Type::Bone) return 0;
    return HalvaneSpace::HalvaneManager::remoteConfig.bone_xp_value;
}

void PlayerMainBuildingUnit::GameUpdate(float deltaTime) {
    MainBuildingUnit::GameUpdate(deltaTime);
    // At most one level is gained per update, and the surplus carries over. With the default
    // table, 65 experience at level 1 leaves 45 at level 2, and the next update leaves 5 at level
    // 3.
    if (_totalXp >= _xpForLevelUp) LevelUp();
}

void PlayerMainBuildingUnit::LevelUp() {
    // This method is public and can be called without the test in GameUpdate; subtracting an
    // infinite requirement would ruin the total for good.
    if (!std::isfinite(_xpForLevelUp)) return;
    // The old requirement has to be paid before the level rises, since SetRequirementOfLevel
    // overwrites it with the one for the new level.
    _totalXp -= _xpForLevelUp;
    ++_level;
    SetRequirementOfLevel();
    if (The::UIManager) The::UIManager->ShowPopup<UIPerkSelectionPopup>(true, false, false, false, true);
    // The taking streak starts over with each level, so the player is back at the slow interval.
    ResetResourceConsuming();
    if (UIStatusBar* status = _statusBar.Get()) status->SetLevel(_level);
    if (CauldronProgressBar* bar = progressBar.Get()) bar->ResetProgress();
}

void PlayerMainBuildingUnit::ResetResourceConsuming() {
    _resourceValue = 1;
    _throwIntervalSpeedup = 1.0f;
    _minMaxVisualAmount = Engine::Vector3(1.0f, 1.0f, 0.0f);
}

float PlayerMainBuildingUnit::TakeInterval() const {
    // The factor drops by 0.025 per take and has no lower bound of its own, so the floor is
    // applied here. The interval starts at 0.15 s, is 0.1125 s after ten takes and stays at 0.05 s
    // from the 27th on.
    return std::max(MinTakeInterval, _throwIntervalSpeedup * RESOURCE_TAKE_INTERVAL);
}

void PlayerMainBuildingUnit::OnTriggerStay(Engine::Collider& other) {
    if (other.gameObject().layer() != PlayerLayer) return;
    ProcessTake();
}

// Leaving ends the streak but keeps the time already on the timer, so the first take after coming
// back can happen sooner.
void PlayerMainBuildingUnit::OnTriggerExit(Engine::Collider& other) {
    if (other.gameObject().layer() != PlayerLayer) return;
    ResetResourceConsuming();
}

void PlayerMainBuildingUnit::ProcessTake() {
    _resourceTakeTimer += Engine::Time::deltaTime();
    if (_resourceTakeTimer < TakeInterval()) return;
    if (!ConsumeResources()) {
        // The timer stays: the next step tries again.
        ResetResourceConsuming();
        return;
    }
    _throwIntervalSpeedup -= SpeedupPerTake;
    _resourceTakeTimer = 0.0f;
    // The upper bound of the visual count grows with the streak: 1.2 after one take, 1.4 after
    // two, and held at 2.49 from the eighth.
    _minMaxVisualAmount.y = std::clamp(_minMaxVisualAmount.y + VisualMaxPerTake, 1.0f, VisualMaxLimit);
}

// Takes from the first listed type the team has in stock and stops there, so the order of the list
// is the order of priority. Returns false when none is in stock, which ends the streak in
// ProcessTake.
bool PlayerMainBuildingUnit::ConsumeResources() {
    for (size_t i = 0; i < consumableResources.size(); ++i) {
        const Resource::Type type = consumableResources[i];
        if (!InstanceInventory::HasResource(0, type)) continue;
        // Capped by the stock, so a take cannot remove or credit more than the team holds.
        const int32_t amount = std::min(_resourceValue, InstanceInventory::GetResourceCount(0, type));
        _totalXp += static_cast<float>(amount * GetResourceXpValue(type));
        InstanceInventory::RemoveResource(0, type, amount);
        const float drawn = Engine::Random::Range(_minMaxVisualAmount.x, _minMaxVisualAmount.y);
        // Rounded to the nearest whole number: a draw of 1.3 throws one visual and 2.2 throws two.
        const auto visuals = static_cast<int32_t>(std::nearbyint(drawn));
        // The delay depends on the type's place in the list: the first type flies at once, the
        // third after 0.2 s.
        SpawnResourceVisual(type, 0.1f * static_cast<float>(i), visuals);
        return true;
    }
    return false;
}

// Without a fly target or a character nothing is shown, but the experience was already credited by
// the caller.
void PlayerMainBuildingUnit::SpawnResourceVisual(Resource::Type type, float delay, int32_t amount) {
    Engine::Transform* target = resourceFlyTarget.Get();
    Engine::Transform* character = The::Player ? The::Player->GetCharacterTransform() : nullptr;
    if (!target || !character) return;
    const Engine::Vector3 from = character->position() + Engine::Vector3::up();
    // The callback runs when a visual lands, by which time the building may be destroyed; the
    // reference lets it check first.
    Engine::Ref<PlayerMainBuildingUnit> self(this);
    for (int32_t i = 0; i < amount; ++i) {
        ResourceVisual::SpawnAndFly(type, from, target->position(), true, true, delay, true,
                                    [self](Engine::Transform* visual) {
                                        if (self) self->PlaySplashEffect(visual);
                                    });
    }
}

void PlayerMainBuildingUnit::PlaySplashEffect(Engine::Transform* at) {
    if (!at) return;
    const Engine::Vector3 position = at->position();
    // Played before the splash effects are looked at, so the sound does not depend on one being
    // free.
    if (The::Sounds && The::Sounds->cauldronConsume) The::Sounds->cauldronConsume->Play3D(position, 1.0f);
    if (_splashEffects.empty()) return;
    Engine::GameObject* oldest = _splashEffects.front().Get();
    if (!oldest || oldest->activeSelf()) return;
    _splashEffects.pop_front();
    oldest->transform().SetPosition(Engine::Vector3(position.x, 0.0f, position.z));
    oldest->SetActive(true);
    _splashEffects.emplace_back(oldest);
}

void PlayerMainBuildingUnit::ShakeCauldron() {
    Engine::Transform* bowl = cauldronBowl.Get();
    if (!bowl) return;
    // Killing restores the place the previous punch remembered, so the new one starts from it.
    Engine::Tweens::Kill(bowl);
    const Engine::Vector3 home = bowl->localPosition();
    Engine::Ref<Engine::Transform> ref(bowl);
    // Used for both the normal end and a kill, so the bowl gets back to its place either way. The
    // reference guards against a bowl destroyed during the punch.
    auto restore = [ref, home] {
        if (ref) ref->SetLocalPosition(home);
    };
    Engine::Tweens::PunchPosition(*bowl, Engine::Vector3(0.0f, -0.25f, 0.0f), 0.15f, 10, 1.0f)
        .OnComplete(restore)
        .OnKill(restore);
}

void PlayerMainBuildingUnit::GainGold(int32_t gold) {
    InstanceInventory::AddResource(0, Resource::Type::Gold, gold);
    Engine::Transform* target = resourceFlyTarget.Get();
    // The text appears two units above the fly target, or above the building itself when no target
    // is set.
    const Engine::Vector3 at = (target ? target->position() : transform().position()) + Engine::Vector3::up() * 2.0f;
    WorldText::Spawn("+" + std::to_string(gold) + "{0}", at, Engine::Color::white(), 8.0f,
                     GameResources::GetResourceIconName(Resource::Type::Gold), false);
}

// The shake and the splash come once per call, however many resources the list holds. Bones only
// raise the total here; a level gained by them waits for the next GameUpdate.
void PlayerMainBuildingUnit::OnConsumed(const std::vector<Resource>& resources) {
    for (const Resource& resource : resources) {
        if (resource.type == Resource::Type::Gold) GainGold(resource.amount);
        if (resource.type == Resource::Type::Bone) _totalXp += static_cast<float>(resource.amount);
    }
    ShakeCauldron();
    PlaySplashEffect(resourceFlyTarget.Get());
}

void PlayerMainBuildingUnit::HandlePassiveXpGain(float deltaTime) {
    // Scaled by the elapsed time, so the gain does not depend on the frame rate: a rate of 2 adds
    // 1 in half a second. With the debug switch off, nothing is added.
    if (DebuggerCombat::autoGainXpOverTime) _totalXp += _xpPerSecond * deltaTime;
}

Engine::Vector3 PlayerMainBuildingUnit::GetPointerTarget() const {
    const Engine::Transform* target = resourceFlyTarget.Get();
    // Without a target this is the world origin, which a caller cannot tell from a real position
    // there.
    return target ? target->position() : Engine::Vector3::zero();
}
