/*
 * Turns one event envelope into compact JSON text by copying its members one after another under
 * keys spelled exactly like them, then handing the finished object to EventJson::Dump.
 */
#include "game/publisher/analytics/HalvaneSendEventJson.h"

#include "game/publisher/analytics/EventJson.h"

#include <nlohmann/json.hpp>

namespace HalvaneSpace {

std::string HalvaneSendEventJson::ToJson() const {
    // ordered_json keeps keys in insertion order, where the plain nlohmann json type sorts them by
    // name, so the order of these assignments is the order of the output.
    nlohmann::ordered_json j;
    j["level"] = level;
    j["stage"] = stage;
    j["context"] = context;
    j["app_ver"] = app_ver;
    j["device"] = device;
    j["device_id"] = device_id;
    j["device_idfa"] = device_idfa;
    j["device_os"] = device_os;
    j["source"] = source;
    j["campaign"] = campaign;
    j["creative"] = creative;
    j["tracker"] = tracker;
    j["external_device_id"] = external_device_id;
    j["source_app_id"] = source_app_id;
    j["placement"] = placement;
    j["ad_network"] = ad_network;
    j["network_placement_id"] = network_placement_id;
    j["init_app_ver"] = init_app_ver;
    j["init_ts"] = init_ts;
    j["bundle_id"] = bundle_id;
    j["play_time"] = play_time;
    j["revenue"] = revenue;
    j["install_store"] = install_store;
    j["batch_mode"] = batch_mode;
    return EventJson::Dump(j);
}

}  // namespace HalvaneSpace
