#pragma once

#include <string>

namespace HalvaneSpace {

// The members of the install referrer that attribution reads.
struct InstallReferrerData {
    std::string fb_install_referrer_publisher_platform;
    std::string fb_install_referrer_campaign_group_name;
    std::string fb_install_referrer_adgroup_name;

    // Absent members read as empty. Text that is not a JSON object, or a member that is not a text,
    // throws std::runtime_error.
    static InstallReferrerData FromJson(const std::string& text);
};

}  // namespace HalvaneSpace
