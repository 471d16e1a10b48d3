#pragma once

#include <cstdint>
#include <string>

namespace HalvaneSpace {

// The envelope every analytics event carries: the device and attribution identity repeated with each
// event, so the backend needs no session state. Every member is written, in this order.
struct HalvaneSendEventJson {
    int32_t level = 0;
    int32_t stage = 0;
    std::string context;
    std::string app_ver;
    std::string device;
    std::string device_id;
    std::string device_idfa;
    std::string device_os;
    std::string source;
    std::string campaign;
    std::string creative;
    std::string tracker;
    std::string external_device_id;
    std::string source_app_id;
    std::string placement;
    std::string ad_network;
    std::string network_placement_id;
    std::string init_app_ver;
    int32_t init_ts = 0;
    std::string bundle_id;
    int32_t play_time = 0;
    double revenue = 0.0;
    std::string install_store;
    bool batch_mode = false;

    // Compact JSON; texts are escaped, invalid UTF-8 is replaced rather than thrown on.
    std::string ToJson() const;
};

}  // namespace HalvaneSpace
