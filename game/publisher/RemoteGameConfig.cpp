/*
 * Fills the tuning record from a JSON object by walking one table that pairs each key with a
 * pointer to its field. FromJson starts with a record of built-in defaults, looks up each table
 * key in the object and passes a found value to ReadMember, which picks the conversion from the
 * field's type. A bad value costs only its own member: the failure is logged, the default stays
 * and the loop goes on. FromJson therefore always returns a usable record, even when the input is
 * not an object.
 */
#include "game/publisher/RemoteGameConfig.h"

#include "engine/core/Log.h"
#include "game/foundation/save/JsonRecord.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <optional>

namespace HalvaneSpace {

namespace {

// The single list behind both reading and Members(). A field missing from it would compile but
// could never be set from the configuration, so a new field needs a row here. The type is not
// written down: the variant takes it from the member pointer, so changing a field from int32_t to
// float also changes which values are accepted.
const RemoteGameConfig::Member kMembers[] = {
    {"ad_resource_pack_min_level", &RemoteGameConfig::ad_resource_pack_min_level},
    {"ad_resource_pack_gold_amount", &RemoteGameConfig::ad_resource_pack_gold_amount},
    {"ad_resource_pack_wood_amount", &RemoteGameConfig::ad_resource_pack_wood_amount},
    {"ad_resource_pack_stone_amount", &RemoteGameConfig::ad_resource_pack_stone_amount},
    {"ad_resource_pack_mushroom_amount", &RemoteGameConfig::ad_resource_pack_mushroom_amount},
    {"ad_resource_pack_pumpkin_amount", &RemoteGameConfig::ad_resource_pack_pumpkin_amount},
    {"ad_resource_pack_respawn_time", &RemoteGameConfig::ad_resource_pack_respawn_time},
    {"ad_skeleton_perk_level_requirement", &RemoteGameConfig::ad_skeleton_perk_level_requirement},
    {"ad_interstitial_min_level", &RemoteGameConfig::ad_interstitial_min_level},
    {"ad_interstitial_delay", &RemoteGameConfig::ad_interstitial_delay},
    {"ad_interstitial_gather_actions", &RemoteGameConfig::ad_interstitial_gather_actions},
    {"ad_interstitial_reward_enabled", &RemoteGameConfig::ad_interstitial_reward_enabled},
    {"ad_interstitial_gameplay_max_targets", &RemoteGameConfig::ad_interstitial_gameplay_max_targets},
    {"ad_interstitial_gameplay_interval", &RemoteGameConfig::ad_interstitial_gameplay_interval},
    {"ad_interstitial_gameplay_peace_time_interval",
     &RemoteGameConfig::ad_interstitial_gameplay_peace_time_interval},
    {"dynamic_quality", &RemoteGameConfig::dynamic_quality},
    {"auto_quality_from_fps_avg", &RemoteGameConfig::auto_quality_from_fps_avg},
    {"auto_quality_max_timer", &RemoteGameConfig::auto_quality_max_timer},
    {"gatherables_regeneration_time", &RemoteGameConfig::gatherables_regeneration_time},
    {"animals_available_from_level", &RemoteGameConfig::animals_available_from_level},
    {"resource_requirement_balance_id", &RemoteGameConfig::resource_requirement_balance_id},
    {"rate_us_show_on_level", &RemoteGameConfig::rate_us_show_on_level},
    {"rate_us_show_after_objectives", &RemoteGameConfig::rate_us_show_after_objectives},
    {"ad_required_fish_trades_for_pack", &RemoteGameConfig::ad_required_fish_trades_for_pack},
    {"kraken_animal_to_fish_ratio", &RemoteGameConfig::kraken_animal_to_fish_ratio},
    {"coming_soon_teaser_level", &RemoteGameConfig::coming_soon_teaser_level},
    {"environment_decorations_enabled", &RemoteGameConfig::environment_decorations_enabled},
    {"price_per_building", &RemoteGameConfig::price_per_building},
    {"level_timer_seconds", &RemoteGameConfig::level_timer_seconds},
    {"revive_timer", &RemoteGameConfig::revive_timer},
    {"starting_gold_value", &RemoteGameConfig::starting_gold_value},
    {"worker_per_mine_capacity", &RemoteGameConfig::worker_per_mine_capacity},
    {"passive_gold_income_per_second", &RemoteGameConfig::passive_gold_income_per_second},
    {"gold_per_worker_per_second", &RemoteGameConfig::gold_per_worker_per_second},
    {"worker_return_to_work_after_hit", &RemoteGameConfig::worker_return_to_work_after_hit},
    {"worker_return_to_work_after_target", &RemoteGameConfig::worker_return_to_work_after_target},
    {"passive_xp_per_second", &RemoteGameConfig::passive_xp_per_second},
    {"bone_xp_value", &RemoteGameConfig::bone_xp_value},
    {"animal_sacrifice_xp_boost", &RemoteGameConfig::animal_sacrifice_xp_boost},
    {"cauldron_xp_requirements", &RemoteGameConfig::cauldron_xp_requirements},
    {"levels_repeating", &RemoteGameConfig::levels_repeating},
    {"levels_randomize_repeating", &RemoteGameConfig::levels_randomize_repeating},
    {"min_show_banner_level", &RemoteGameConfig::min_show_banner_level},
    {"banner_padding", &RemoteGameConfig::banner_padding},
    {"rewarded_add_time_min_level", &RemoteGameConfig::rewarded_add_time_min_level},
    {"rewarded_add_time_seconds", &RemoteGameConfig::rewarded_add_time_seconds},
    {"rewarded_add_time_appear_when_left", &RemoteGameConfig::rewarded_add_time_appear_when_left},
    {"rewarded_add_time_pulse_when_left", &RemoteGameConfig::rewarded_add_time_pulse_when_left},
    {"rewarded_add_time_disappear_when_left", &RemoteGameConfig::rewarded_add_time_disappear_when_left},
    {"rewarded_add_time_try_again_timer", &RemoteGameConfig::rewarded_add_time_try_again_timer},
    {"overtime_units_enabled", &RemoteGameConfig::overtime_units_enabled},
    {"spawn_units_near_player", &RemoteGameConfig::spawn_units_near_player},
    {"gold_multiplier_delay", &RemoteGameConfig::gold_multiplier_delay},
    {"gold_multiplier", &RemoteGameConfig::gold_multiplier},
    {"cooldown_multiplier_delay", &RemoteGameConfig::cooldown_multiplier_delay},
    {"cooldown_multiplier", &RemoteGameConfig::cooldown_multiplier},
    {"level_xp_requirements", &RemoteGameConfig::level_xp_requirements},
    {"battle_xp_reward", &RemoteGameConfig::battle_xp_reward},
    {"battle_xp_bonus_per_level", &RemoteGameConfig::battle_xp_bonus_per_level},
    {"battle_gold_reward", &RemoteGameConfig::battle_gold_reward},
    {"regrowth_boost_percent_per_worshipper", &RemoteGameConfig::regrowth_boost_percent_per_worshipper},
    {"objective_coin_reward", &RemoteGameConfig::objective_coin_reward},
    {"resource_farmer_gather_duration", &RemoteGameConfig::resource_farmer_gather_duration},
    {"animal_farmer_gather_duration", &RemoteGameConfig::animal_farmer_gather_duration},
    {"rewarded_ad_offer_min_level", &RemoteGameConfig::rewarded_ad_offer_min_level},
    {"rewarded_ad_after_objective", &RemoteGameConfig::rewarded_ad_after_objective},
    {"rewarded_ad_offer_interval", &RemoteGameConfig::rewarded_ad_offer_interval},
    {"rewarded_ad_offer_interval_after_objective_start",
     &RemoteGameConfig::rewarded_ad_offer_interval_after_objective_start},
    {"rewarded_ad_offer_display_duration", &RemoteGameConfig::rewarded_ad_offer_display_duration},
    {"rewarded_ad_default_gold_amount", &RemoteGameConfig::rewarded_ad_default_gold_amount},
    {"rewarded_ad_min_resource_offer", &RemoteGameConfig::rewarded_ad_min_resource_offer},
    {"rewarded_ad_max_resource_offer", &RemoteGameConfig::rewarded_ad_max_resource_offer},
    {"rewarded_ad_resource_bonus", &RemoteGameConfig::rewarded_ad_resource_bonus},
    {"witch_trader_flames_multiplier", &RemoteGameConfig::witch_trader_flames_multiplier},
    {"cauldron_bones_multiplier", &RemoteGameConfig::cauldron_bones_multiplier},
    {"cthulhu_gold_multiplier", &RemoteGameConfig::cthulhu_gold_multiplier},
    {"resource_requirement_multiplier_by_level", &RemoteGameConfig::resource_requirement_multiplier_by_level},
    {"player_move_speed_base", &RemoteGameConfig::player_move_speed_base},
};

// Accepts a JSON number only if it is whole and fits int32_t; otherwise the result is empty and
// nothing is rounded or clamped. Thus 200 and 200.0 give 200, while 200.5, 3000000000, "200" in
// quotes and true give no value.
std::optional<int32_t> ReadInt(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        // The parser keeps non-negative whole numbers as unsigned and negative ones as signed, so
        // each kind is compared in its own 64-bit type. Checking before narrowing matters:
        // 4294967301 cut down to 32 bits would pass as 5.
        if (value.is_number_unsigned()) {
            auto v = value.get<uint64_t>();
            if (v <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
                return static_cast<int32_t>(v);
            return std::nullopt;
        }
        auto v = value.get<int64_t>();
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
            return static_cast<int32_t>(v);
        return std::nullopt;
    }
    // A whole number written with a fraction part (200.0) is still that number.
    if (value.is_number_float()) {
        // The range test must come before the cast, since converting a double that does not fit
        // int32_t is undefined behaviour. Both limits are exact as doubles, so 2147483647.0 is
        // accepted and 2147483648.0 is not.
        double v = value.get<double>();
        if (std::trunc(v) == v && v >= std::numeric_limits<int32_t>::min() &&
            v <= std::numeric_limits<int32_t>::max())
            return static_cast<int32_t>(v);
    }
    return std::nullopt;
}

// Reads one member into the record; false when its value has the wrong type or is out of range.
bool ReadMember(RemoteGameConfig& config, const RemoteGameConfig::MemberPointer& field,
                const nlohmann::json& value) {
    // Each branch asks which kind of member pointer the variant holds, and that alone decides the
    // accepted JSON type. The field is written only after its value has passed, so a false result
    // leaves the record as it was.
    if (auto intField = std::get_if<int32_t RemoteGameConfig::*>(&field)) {
        auto v = ReadInt(value);
        if (!v) return false;
        // The first star takes the pointer to member out of the variant's pointer; config.* then
        // applies it to this record.
        config.*(*intField) = *v;
    } else if (auto floatField = std::get_if<float RemoteGameConfig::*>(&field)) {
        // Whole numbers are welcome here too: 2 for gold_multiplier is stored as 2.0. Numbers in
        // quotes are not converted.
        if (!value.is_number()) return false;
        // Past the float range the cast gives infinity: refused like a wrong type.
        const float v = static_cast<float>(value.get<double>());
        if (!std::isfinite(v)) return false;
        config.*(*floatField) = v;
    } else {
        // Lists must arrive as text: for price_per_building the string "[0,30]" is taken, while a
        // real JSON array [0,30] is refused. The content of the text is not examined here, so a
        // malformed list is stored as it stands.
        if (!value.is_string()) return false;
        // This last branch assumes a string field. If MemberPointer gained a fourth type without a
        // branch of its own, std::get would throw here.
        config.*std::get<std::string RemoteGameConfig::*>(field) = value.get<std::string>();
    }
    return true;
}

} // namespace

// The span views the static table, so it stays valid for as long as the program runs and copies
// nothing.
std::span<const RemoteGameConfig::Member> RemoteGameConfig::Members() {
    return kMembers;
}

RemoteGameConfig RemoteGameConfig::FromJson(const nlohmann::json& gameConfig) {
    RemoteGameConfig config;
    // Without this check an array or a text would reach the member lookup below. A null section
    // ends here too, with the plain defaults.
    if (!gameConfig.is_object()) {
        Engine::Log::Error("RemoteConfig",
                           "game_config is not a JSON object: " + JsonRecord::Quote(gameConfig));
        return config;
    }
    // The loop runs over the table rather than the document, which is why unknown members pass
    // without a message and why the log follows table order, not the order of the input.
    for (const auto& member : kMembers) {
        const nlohmann::json* value = JsonRecord::FindMember(gameConfig, member.key);
        // An absent key is normal and stays silent. A key present with null is different: no field
        // type accepts null, so it is logged below and the default stays.
        if (value == nullptr) continue;
        if (!ReadMember(config, member.field, *value))
            Engine::Log::Error(
                "RemoteConfig",
                std::string("game_config member \"") + member.key +
                    "\" has the wrong type or is out of range and was skipped: " + JsonRecord::Quote(*value));
    }
    return config;
}

} // namespace HalvaneSpace
