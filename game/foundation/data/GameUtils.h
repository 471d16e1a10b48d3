#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/base/buildings/Building.h"
#include "game/base/resources/Resource.h"
#include "game/combat/Effect.h"
#include "game/foundation/data/AbilityData.h"

class ITargetable;

// The game's shared rules: scenes, experience, cost multipliers, rich text and combat checks.
// Tuning is read from the remote game section at each use.
class GameUtils {
public:
    static inline const std::string COMBAT_SCENE = "__CombatScene";
    static inline const std::string BASE_SCENE = "__BaseScene";
    // What CombatsNeededForLevel answers when no number of battles is enough.
    static constexpr int32_t NO_FINITE_COMBATS = std::numeric_limits<int32_t>::max();

    // Experience.
    static int64_t GetXpGainForCombatLevel(int32_t level);
    static int64_t GetTotalXp();
    // Throws std::out_of_range past the table; callers test IsMaxLevel first.
    static int64_t GetXpRequirementForLevel(int32_t level);
    static int32_t CombatsNeededForLevel(int32_t level);
    static bool IsMaxLevel();
    static float GetCurrentResourceRequirementMultiplier();
    // The remote tables, with the built-in ones in place of an empty or unreadable text.
    static std::vector<int32_t> LevelXpRequirements();
    static std::vector<float> ResourceRequirementMultipliers();

    // Scenes.
    static bool IsScene(const std::string& scene);
    static void LoadCombatScene();
    static void LoadBaseScene();
    static void RestartScene(bool save);

    // Rich text.
    static std::string ToIconText(const std::string& iconName, int32_t size);
    static std::string ToColor(const std::string& text, Engine::Color color);
    static std::string Stylize(const std::string& str);

    // Combat checks.
    static int32_t GetDefaultTargetLayer() { return 6656; }
    static bool EnemyTargetCheck(int32_t team1, int32_t team2, AbilityData::Target target);
    // Root to root, reach widened by both radii; the squared distance is handed back either way.
    static bool IsInRangeWithRadius(ITargetable* attacker, ITargetable* target, float range,
                                    float& sqrDistance);
    static Effect CreateDamageEffect(float damage);
    // Strictly inside the main camera's viewport and in front of it; false without a camera.
    static bool IsTargetOnScreen(const Engine::Transform* target);

    static bool IsAnimal(Resource::Type type) { return static_cast<int32_t>(type) >= 100; }
    static std::string GetBuildingNameByType(Building::Type type);
    static int64_t GetTimestamp();

    // Destroyed at the end of the frame.
    static void Destroy(Engine::GameObject* obj);
    static void StaticBatch(Engine::GameObject* root, bool recursive);

    // The saved player level, never below 1.
    static int32_t PlayerLevel();
};
