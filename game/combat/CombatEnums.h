/*
 * Gives the combat enums fixed integer values and lets three of them act as bit masks. The
 * CombatFlags concept admits just Race, UnitCategory and UnitType to the operators and to
 * HasAnyFlag, so combining values of the other enums this way does not compile.
 */
#pragma once

#include <cstdint>
#include <type_traits>

// Combat enumerations shared by the data assets and the damage pipeline. The flag sets combine by
// bitwise or.

enum class EffectType : int32_t {
    DealDamage = 0,
    MaxHealth = 1,
    Heal = 2,
    Damage = 3,
    Armor = 4,
    Speed = 5,
    LifeStealDmg = 6,
    LifeStealMaxHp = 7,
    HealOnKill = 8,
    SummonSickness = 9,
    ConvertOnKill = 10,
    Stun = 11
};

enum class StatOperation : int32_t { Additive = 0, Multiplicative = 1 };

enum class EffectApplication : int32_t { Instant = 0, ApplyAsStatus = 1 };

enum class Stacking : int32_t { Ignore = 0, Refresh = 1, Upgrade = 2 };

enum class ValueType : int32_t { Single = 0, Range = 1 };

enum class ApplyCondition : int32_t {
    None = 0,
    DefendingNonEngaged = 1,
    DefendingNonEngagedNonFullHealth = 2
};

enum class StatusEffectRequirement : int32_t { None = 0, AttackOrder = 1, DefendOrder = 2 };

enum class Race : int32_t { Human = 1, Demon = 2 };

// Common is the union of the two combat unit categories and Hero, 1 + 2 + 4 = 7, so it matches
// those three but not Building, which is 8.
enum class UnitCategory : int32_t {
    CombatUnitMelee = 1,
    CombatUnitRanged = 2,
    Hero = 4,
    Building = 8,
    Common = 7
};

enum class UnitType : int32_t {
    None = 0,
    Pikeman = 1,
    Archer = 2,
    Shield = 4,
    Magician = 8,
    Demon = 16,
    Tower = 32,
    Miner = 64,
    Hero = 128,
    Cauldron = 256,
    Skeleton = 512
};

template <class E>
concept CombatFlags =
    std::is_same_v<E, Race> || std::is_same_v<E, UnitCategory> || std::is_same_v<E, UnitType>;

// Archer | Shield gives 2 | 4 = 6, which has no enumerator of its own but is a valid value because
// the underlying type is fixed.
template <CombatFlags E> constexpr E operator|(E a, E b) {
    return static_cast<E>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
template <CombatFlags E> constexpr E operator&(E a, E b) {
    return static_cast<E>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
// True when the two flag sets share a flag.
template <CombatFlags E> constexpr bool HasAnyFlag(E a, E b) {
    return (static_cast<int32_t>(a) & static_cast<int32_t>(b)) != 0;
}
