/*
 * Holds the game's tuning values with a built-in default for each, so a record is usable before
 * any configuration arrives. The fields are plain data; the nested Member type pairs a JSON key
 * with a pointer to one field, and Members() exposes those pairs so that code can walk the record
 * without naming its fields. FromJson uses the same pairs to overlay a configuration on the
 * defaults. A field's declared type is part of the format, since it decides which JSON values are
 * taken.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <variant>

namespace HalvaneSpace {

// The game's tuning record: the "game_config" section of the remote configuration. Members are
// named as their keys; texts holding a JSON array are parsed at each use (JsonWrap), comma lists
// split at ",".
class RemoteGameConfig {
public:
    // The defaults also serve as the fallback for rejected input. Reading checks type and int32_t
    // range only, so a negative or very large number within that range reaches the game unchanged.
    int32_t ad_resource_pack_min_level = -1;
    int32_t ad_resource_pack_gold_amount = 100;
    int32_t ad_resource_pack_wood_amount = 100;
    int32_t ad_resource_pack_stone_amount = 100;
    int32_t ad_resource_pack_mushroom_amount = 50;
    int32_t ad_resource_pack_pumpkin_amount = 50;
    int32_t ad_resource_pack_respawn_time = 30;
    int32_t ad_skeleton_perk_level_requirement = 3;
    int32_t ad_interstitial_min_level = 3;
    int32_t ad_interstitial_delay = 5;
    int32_t ad_interstitial_gather_actions = 25;
    // A whole number, not a boolean: the configuration must send 0 or 1, because true or false is
    // refused and keeps the default.
    int32_t ad_interstitial_reward_enabled = 0;
    int32_t ad_interstitial_gameplay_max_targets = 2;
    int32_t ad_interstitial_gameplay_interval = 60;
    int32_t ad_interstitial_gameplay_peace_time_interval = 10;
    int32_t dynamic_quality = 1;
    int32_t auto_quality_from_fps_avg = 45;
    int32_t auto_quality_max_timer = 15;
    int32_t gatherables_regeneration_time = 15;
    int32_t animals_available_from_level = 3;
    int32_t resource_requirement_balance_id = 0;
    // Numbers, but held as one text: "2,3,4" is accepted, while a bare 2 in the configuration has
    // the wrong type and is skipped.
    std::string rate_us_show_on_level = "2,3,4";
    std::string rate_us_show_after_objectives =
        "upgrade_sheep_field_1,upgrade_pumpkin_field_1,upgrade_pumpkin_field_2";
    int32_t ad_required_fish_trades_for_pack = 1;
    int32_t kraken_animal_to_fish_ratio = 10;
    int32_t coming_soon_teaser_level = 4;
    int32_t environment_decorations_enabled = 1;
    // The brackets are part of the text. An override replaces the whole list rather than merging
    // with it: sending "[0,50]" leaves two entries, not eight.
    std::string price_per_building = "[0,30,120,450,600,750,900,1050]";
    int32_t level_timer_seconds = 420;
    int32_t revive_timer = 3;
    int32_t starting_gold_value = 180;
    int32_t worker_per_mine_capacity = 5;
    int32_t passive_gold_income_per_second = 10;
    int32_t gold_per_worker_per_second = 2;
    int32_t worker_return_to_work_after_hit = 5;
    int32_t worker_return_to_work_after_target = 3;
    int32_t passive_xp_per_second = 0;
    int32_t bone_xp_value = 1;
    int32_t animal_sacrifice_xp_boost = 50;
    std::string cauldron_xp_requirements = "[0,20,40,60,80,100,110,120,130,140,150]";
    std::string levels_repeating = "sc_tutor_10,sc_tutor_11,sc_tutor_12,sc_tutor_13,sc_tutor_14,sc_tutor_15";
    int32_t levels_randomize_repeating = 1;
    int32_t min_show_banner_level = 0;
    int32_t banner_padding = 175;
    int32_t rewarded_add_time_min_level = 3;
    int32_t rewarded_add_time_seconds = 60;
    int32_t rewarded_add_time_appear_when_left = 90;
    int32_t rewarded_add_time_pulse_when_left = 30;
    int32_t rewarded_add_time_disappear_when_left = 3;
    int32_t rewarded_add_time_try_again_timer = 10;
    int32_t overtime_units_enabled = 1;
    int32_t spawn_units_near_player = 1;
    int32_t gold_multiplier_delay = 0;
    // Being a float, this takes both 2 and 1.5; the delay above it is an int32_t and would refuse
    // 1.5.
    float gold_multiplier = 1.5f;
    int32_t cooldown_multiplier_delay = 0;
    float cooldown_multiplier = 0.5f;
    std::string level_xp_requirements = "[90,255,435,750,1210,1740,2215,2865,3955,5180,6510]";
    int32_t battle_xp_reward = 140;
    int32_t battle_xp_bonus_per_level = 15;
    int32_t battle_gold_reward = 25;
    float regrowth_boost_percent_per_worshipper = 0.2f;
    int32_t objective_coin_reward = 10;
    float resource_farmer_gather_duration = 2.0f;
    float animal_farmer_gather_duration = 5.0f;
    int32_t rewarded_ad_offer_min_level = 2;
    std::string rewarded_ad_after_objective = "";
    float rewarded_ad_offer_interval = 30.0f;
    // Whole seconds only, unlike the float interval above: 12.5 is taken there but skipped here,
    // leaving 10.
    int32_t rewarded_ad_offer_interval_after_objective_start = 10;
    float rewarded_ad_offer_display_duration = 15.0f;
    int32_t rewarded_ad_default_gold_amount = 50;
    // Read independently of the maximum below: sending only this member leaves the other at 150.
    int32_t rewarded_ad_min_resource_offer = 30;
    int32_t rewarded_ad_max_resource_offer = 150;
    int32_t rewarded_ad_resource_bonus = 50;
    int32_t witch_trader_flames_multiplier = 1;
    int32_t cauldron_bones_multiplier = 1;
    int32_t cthulhu_gold_multiplier = 1;
    std::string resource_requirement_multiplier_by_level = "[1]";
    float player_move_speed_base = 9.0f;

    using MemberPointer =
        std::variant<int32_t RemoteGameConfig::*, float RemoteGameConfig::*, std::string RemoteGameConfig::*>;
    // One row of the key table. The field is a pointer to member, not an address inside some
    // record, so the same row works for reading or writing it in any RemoteGameConfig through
    // config.*.
    struct Member {
        // Not owned: the text must outlive the row, which the table's string literals do.
        const char* key;
        MemberPointer field;
    };

    // Every key of the record, in the order of its table.
    static std::span<const Member> Members();

    // Starts from the built-in defaults and takes every member the object holds. Names match
    // ignoring letter case; a member of the wrong type is logged and skipped, keeping its default;
    // unknown members are ignored.
    static RemoteGameConfig FromJson(const nlohmann::json& gameConfig);
};

} // namespace HalvaneSpace
