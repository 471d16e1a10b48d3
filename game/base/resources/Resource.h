#pragma once

#include <cstdint>
#include <string>

// A resource type with an amount: what buildings ask for and what loot and packs give.
struct Resource {
    enum class Type : int {
        Unset = 0,
        Bone = 1,
        Gold = 2,
        Wood = 3,
        Stone = 4,
        Pumpkin = 5,
        Mushroom = 6,
        Flames = 7,
        Roast = 8,
        Chicken = 100,
        Pig = 101,
        Sheep = 102
    };

    Type type = Type::Unset;
    int amount = 0;

    // Into the saved inventory when `save`, else into `team`'s per-battle counters.
    static void Claim(Resource loot, int team, bool save);

    // "12" followed by the icon tag of the type; the bare number when the type has no icon.
    std::string ToRewardString() const;
    bool IsAnimal() const { return static_cast<int32_t>(type) >= 100; }
    // The enumerator's name ("Gold", "Pig"); the number for a value outside the enumeration.
    static std::string TypeName(Type type);
};
