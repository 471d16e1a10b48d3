/*
 * Computes the shared rules from the remote tuning, the saved progress and the current world,
 * keeping no changing state of its own. The experience functions build on each other: the parsed
 * tables give requirements and the level cap, and the gain per battle is summed until a
 * requirement is met. Scene calls go through the current world's scene manager. Text and naming
 * helpers read the GameResources component through The::Resources and still give a usable result
 * when it is absent.
 */
#include "game/foundation/data/GameUtils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/render/StaticBatchingUtility.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/time/Tweens.h"
#include "game/base/controls/CameraManager.h"
#include "game/combat/ITargetable.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/core/JsonWrap.h"
#include "game/foundation/save/SaveController.h"
#include "game/foundation/core/The.h"
#include "game/presentation/sound/AudioManager.h"
#include "game/presentation/sound/Sounds.h"
#include "game/foundation/core/Extensions.h"
#include "game/publisher/HalvaneManager.h"
#include "game/publisher/RemoteGameConfig.h"

namespace {

// Default-constructed, so it carries the built-in tuning that stands in for unusable remote
// tables.
const HalvaneSpace::RemoteGameConfig kDefaults;


// The enumerator names matter to players, because GetBuildingNameByType turns them into the
// displayed name when none is authored. A value outside the enum gives an empty string.
const char* BuildingTypeName(Building::Type type) {
    switch (type) {
    case Building::Type::Invalid:
        return "Invalid";
    case Building::Type::CthulhuAltar:
        return "CthulhuAltar";
    case Building::Type::CthulhuStatue:
        return "CthulhuStatue";
    case Building::Type::Cauldron:
        return "Cauldron";
    case Building::Type::Volcano:
        return "Volcano";
    case Building::Type::PumpkinField:
        return "PumpkinField";
    case Building::Type::SheepField:
        return "SheepField";
    case Building::Type::ChickenField:
        return "ChickenField";
    case Building::Type::MushroomField:
        return "MushroomField";
    case Building::Type::PumpkinFarm:
        return "PumpkinFarm";
    case Building::Type::SheepFarm:
        return "SheepFarm";
    case Building::Type::ChickenFarm:
        return "ChickenFarm";
    case Building::Type::MushroomFarm:
        return "MushroomFarm";
    case Building::Type::VillageArea:
        return "VillageArea";
    case Building::Type::MilitaryArea:
        return "MilitaryArea";
    case Building::Type::SpearmenBarracks:
        return "SpearmenBarracks";
    case Building::Type::SkeletonBarracks:
        return "SkeletonBarracks";
    case Building::Type::ArcherBarracks:
        return "ArcherBarracks";
    case Building::Type::ShieldsmanBarracks:
        return "ShieldsmanBarracks";
    case Building::Type::AlchemistBarracks:
        return "AlchemistBarracks";
    case Building::Type::BerserkerBarracks:
        return "BerserkerBarracks";
    case Building::Type::WorshipHouse:
        return "WorshipHouse";
    case Building::Type::WitchHut:
        return "WitchHut";
    case Building::Type::ComingSoon:
        return "ComingSoon";
    }
    return "";
}

const HalvaneSpace::RemoteGameConfig& Remote() {
    return HalvaneSpace::HalvaneManager::remoteConfig;
}

} // namespace

// The lower bound keeps the "level - 1" index computations from turning negative and wrapping when
// cast to size_t.
int32_t GameUtils::PlayerLevel() {
    return std::max(1, SaveController::Player().level);
}

std::vector<int32_t> GameUtils::LevelXpRequirements() {
    auto table = JsonWrap<int32_t>::FromJson(Remote().level_xp_requirements, kDefaults.level_xp_requirements);
    // Catches a result that is still empty after the first parse, so that IsMaxLevel does not see
    // a table without levels.
    if (table.empty()) table = JsonWrap<int32_t>::FromJson(kDefaults.level_xp_requirements);
    return table;
}

std::vector<float> GameUtils::ResourceRequirementMultipliers() {
    auto table = JsonWrap<float>::FromJson(Remote().resource_requirement_multiplier_by_level,
                                           kDefaults.resource_requirement_multiplier_by_level);
    // GetCurrentResourceRequirementMultiplier computes size() - 1, which would wrap on an empty
    // table.
    if (table.empty()) table = JsonWrap<float>::FromJson(kDefaults.resource_requirement_multiplier_by_level);
    return table;
}

int64_t GameUtils::GetXpGainForCombatLevel(int32_t level) {
    // The operands are widened before multiplying so the product cannot overflow 32 bits. Level 1
    // and below give the plain reward; with a reward of 100 and a bonus of 10, level 3 gives 100 +
    // 10 * 2 = 120.
    return static_cast<int64_t>(Remote().battle_xp_reward) +
           static_cast<int64_t>(Remote().battle_xp_bonus_per_level) *
               std::max<int64_t>(0, static_cast<int64_t>(level) - 1);
}

int64_t GameUtils::GetTotalXp() {
    const int64_t s = SaveController::General().GetScenarioIndex();
    if (s <= 0) return 0;
    // A stored index past about 1.1e9 overflows even 64 bits here; the wide sum saturates at the
    // 32-bit bounds, as the inventory counters do.
    const __int128 r = Remote().battle_xp_reward;
    const __int128 b = Remote().battle_xp_bonus_per_level;
    // Closed form of adding GetXpGainForCombatLevel for levels 1 to s. With r = 100, b = 10 and s
    // = 3 it is 100 + 2 * 110 + 10 * 1 = 330, the same as 100 + 110 + 120. The halving is exact
    // because one of two consecutive numbers is even. A change to the gain formula has to be made
    // here as well.
    const __int128 total = r + (s - 1) * (r + b) + b * ((__int128{s} - 1) * (s - 2) / 2);
    return static_cast<int64_t>(std::clamp<__int128>(total, std::numeric_limits<int32_t>::min(),
                                                     std::numeric_limits<int32_t>::max()));
}

int64_t GameUtils::GetXpRequirementForLevel(int32_t level) {
    if (level <= 1) return 0;
    const auto table = LevelXpRequirements();
    // The table starts with level 2, as level 1 costs nothing. With 5 entries, level 2 reads index
    // 0, level 6 reads index 4 and level 7 throws.
    const size_t index = static_cast<size_t>(level) - 2;
    if (index >= table.size()) {
        throw std::out_of_range("no experience requirement for level " + std::to_string(level));
    }
    return table[index];
}

// Finds the smallest number of battles, counted from battle 1, whose gains together reach the
// level's requirement. For a requirement of 250 and gains of 100, 110 and 120 the totals are 100,
// 210 and 330, so the answer is 3. A level past the table throws, as in GetXpRequirementForLevel.
int32_t GameUtils::CombatsNeededForLevel(int32_t level) {
    const int64_t requirement = GetXpRequirementForLevel(level);
    if (requirement <= 0) return 0;
    // Past this many battles the answer is treated as unreachable.
    constexpr int32_t kMaxCombats = 1000000;
    int64_t total = 0;
    for (int32_t n = 1; n <= kMaxCombats; ++n) {
        const int64_t gain = GetXpGainForCombatLevel(n);
        // Gains never grow when the bonus is not positive, so a battle that gives nothing ends it.
        if (gain <= 0 && Remote().battle_xp_bonus_per_level <= 0) return NO_FINITE_COMBATS;
        // With a positive bonus even a zero or negative gain is added and the loop goes on,
        // because later battles give more.
        total += gain;
        if (total >= requirement) return n;
    }
    return NO_FINITE_COMBATS;
}

bool GameUtils::IsMaxLevel() {
    // With 5 entries the cap is level 6, since 6 - 1 = 5 reaches the table size. While this is
    // false, the requirement for the next level exists.
    return static_cast<size_t>(PlayerLevel() - 1) >= LevelXpRequirements().size();
}

float GameUtils::GetCurrentResourceRequirementMultiplier() {
    const auto table = ResourceRequirementMultipliers();
    // Levels past the table keep the last multiplier: with 3 entries, level 3 and level 9 both
    // read index 2.
    const size_t index = std::min(table.size() - 1, static_cast<size_t>(PlayerLevel() - 1));
    return table[index];
}

bool GameUtils::IsScene(const std::string& scene) {
    return Engine::World::Current().scenes().activeSceneName() == scene;
}

void GameUtils::LoadCombatScene() {
    Engine::World::Current().scenes().LoadScene(COMBAT_SCENE);
}

void GameUtils::LoadBaseScene() {
    Engine::World::Current().scenes().LoadScene(BASE_SCENE);
}

void GameUtils::RestartScene(bool save) {
    Engine::Tweens::KillAll(false);
    // Saving comes before the reload, so what is written is the progress as it stands before the
    // scene starts over.
    if (save) SaveController::Save(false);
    auto& scenes = Engine::World::Current().scenes();
    scenes.LoadScene(scenes.activeSceneName());
    // A restart also lifts the menu's muffle and the spy mode: the game rules own the whole restart.
    if (The::Sounds) {
        The::Sounds->UnMuffleForUi();
        The::Sounds->SpyModeOff();
    }
    // The kill above also stopped a music fade halfway; the music volume is set again from the switch.
    if (TavrelAudio::AudioManager::Instance) TavrelAudio::AudioManager::Instance->RefreshMusicState();
}

std::string GameUtils::ToIconText(const std::string& iconName, int32_t size) {
    // The atlas name is written out here and must stay equal to GameResources::RESOURCES_ATLAS,
    // under which Awake registers the sprites.
    std::string tag = "<sprite=\"Resources_Atlas\" name=\"" + iconName + "\">";
    if (size > 0) return "<size=" + std::to_string(size) + "> " + tag + " </size>";
    return tag;
}

std::string GameUtils::ToColor(const std::string& text, Engine::Color color) {
    return "<color=#" + color.ToHtmlRGB() + ">" + text + "</color>";
}

// Wraps each occurrence of the authored keywords in its colour tag, one full pass per keyword. A
// later keyword searches text that already holds the earlier tags, so the authored order affects
// the result. Matching is case-sensitive and also hits inside longer words.
std::string GameUtils::Stylize(const std::string& str) {
    GameResources* resources = The::Resources.Get();
    if (!resources) return str;
    std::string result = str;
    for (const auto& [keyword, color] : resources->textToColor) {
        // An empty keyword matches everywhere without moving the search forward, so the loop below
        // would never end.
        if (keyword.empty()) continue;
        const std::string styled = ToColor(keyword, color);
        std::string next;
        size_t from = 0;
        for (size_t at = result.find(keyword); at != std::string::npos; at = result.find(keyword, from)) {
            next.append(result, from, at - from);
            next += styled;
            // The search resumes behind the match in the old text, so the keyword inside the
            // inserted tag is not found again in this pass.
            from = at + keyword.size();
        }
        next.append(result, from, std::string::npos);
        result = std::move(next);
    }
    return result;
}

// Both pointers must be valid. Squares are compared to avoid a square root, and the edge counts as
// in range: radii of 0.5 and 1 with a range of 2 give a reach of 3.5, so squared distances up to
// 12.25 pass.
bool GameUtils::IsInRangeWithRadius(ITargetable* attacker, ITargetable* target, float range,
                                    float& sqrDistance) {
    const Engine::Vector3 a = attacker->GetPosition(CharacterBody::Bone::Root);
    const Engine::Vector3 b = target->GetPosition(CharacterBody::Bone::Root);
    const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    sqrDistance = dx * dx + dy * dy + dz * dz;
    // Kept in float: a range of the lowest float squares to infinity, so it reaches everything.
    const float reach = attacker->GetRadius() + range + target->GetRadius();
    return sqrDistance <= reach * reach;
}

bool GameUtils::EnemyTargetCheck(int32_t team1, int32_t team2, AbilityData::Target target) {
    // Enemy needs different teams; any other target value needs the same team.
    return (target == AbilityData::Target::Enemy) != (team1 == team2);
}

// The damage is stored as passed, neither negated nor clamped. Fields not set here keep the
// defaults of Effect.
Effect GameUtils::CreateDamageEffect(float damage) {
    Effect effect;
    effect.targetStats = {EffectType::DealDamage};
    effect.operationType = StatOperation::Additive;
    effect.application = EffectApplication::Instant;
    effect.valueType = ValueType::Single;
    effect.value = damage;
    effect.effectedCategories = static_cast<UnitCategory>(15);
    return effect;
}

bool GameUtils::IsTargetOnScreen(const Engine::Transform* target) {
    if (!target || !The::CameraManager) return false;
    // On screen means in the view of the camera the camera manager has made the main one.
    const Engine::Camera* camera = The::CameraManager->GetMainCamera();
    if (!camera) return false;
    const Engine::Vector3 p = camera->WorldToViewportPoint(target->position());
    // The depth test is needed because a point behind the camera can also project into the 0 to 1
    // range. Only the transform's position counts, so a large object centred off screen is
    // reported as off screen.
    return p.x > 0.0f && p.x < 1.0f && p.y > 0.0f && p.y < 1.0f && p.z > 0.0f;
}

std::string GameUtils::GetBuildingNameByType(Building::Type type) {
    GameResources* resources = The::Resources.Get();
    if (resources && resources->database && resources->database->buildings) {
        const auto& names = resources->database->buildings->buildingNames;
        auto it = names.find(type);
        // An authored name is returned exactly as written; only the derived name below is
        // upper-cased.
        if (it != names.end()) return it->second;
    }
    std::string name = Extensions::SplitPascalCase(BuildingTypeName(type), ' ');
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name;
}

int64_t GameUtils::GetTimestamp() {
    // Drops the fraction of the device clock's seconds, so 1000.9 gives 1000. Unlike a plain cast,
    // floor also rounds down below zero.
    return static_cast<int64_t>(std::floor(Engine::Time::deviceClockUnix()));
}

void GameUtils::Destroy(Engine::GameObject* obj) {
    // A null object is ignored before the current world is asked for.
    if (obj) Engine::World::Current().Destroy(obj);
}

void GameUtils::StaticBatch(Engine::GameObject* root, bool recursive) {
    // Nothing is merged headless; the engine only records the root, with or without its subtree.
    (void)recursive;
    if (root) Engine::StaticBatchingUtility::Combine(root);
}
