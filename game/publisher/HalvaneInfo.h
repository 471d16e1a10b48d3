#pragma once

#include <string>

namespace HalvaneSpace {

// Read-only view of the device identity, read from HalvaneManager at the moment of asking.
class HalvaneInfo {
public:
    const std::string& gameId() const;
    const std::string& deviceId() const;
    const std::string& deviceIDFA() const;
    const std::string& sessionId() const;
    const std::string& deviceOS() const;
    const std::string& deviceModel() const;
    const std::string& gameVersion() const;
    const std::string& country() const;
    const std::string& countryCode() const;
    const std::string& liveVersion() const;
};

}  // namespace HalvaneSpace
