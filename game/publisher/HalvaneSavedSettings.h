#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <string>

namespace HalvaneSpace {

// The settings file's record: the identity and attribution mirrored out of the preference store, so a
// store that lost its keys can take them back. Every member is written, in this order.
struct HalvaneSavedSettings {
    std::string deviceId;
    std::string source;
    std::string campaign;
    std::string creative;
    std::string tracker;
    std::string externalDeviceId;
    std::string sourceAppId;
    float offlineTime = 0.0f;
    int32_t level = 0;
    int32_t stage = 0;
    bool trackingPopupShown = false;
    bool registeredSKAD = false;
    bool noads = false;

    std::string ToJson() const;
    // A member the text lacks keeps its default; a member of the wrong type fails the whole text.
    static Engine::Result<HalvaneSavedSettings> FromJson(const std::string& text);

    // Copies the thirteen preference keys in (absent texts empty, absent numbers 0, flags true at 1).
    static HalvaneSavedSettings FromPrefs();
    // Stores the thirteen members under their keys (flags as 1 or 0).
    void ToPrefs() const;
};

}  // namespace HalvaneSpace
