#pragma once

#include <string>

namespace HalvaneSpace {

// The context of "conversion_data": every member present, in this order.
struct AttributionRawData {
    std::string adid;
    std::string network;
    std::string adgroup;
    std::string campaign;
    std::string creative;
    std::string clickLabel;
    std::string trackerName;
    std::string trackerToken;
    std::string costType;
    double costAmount = 0.0;
    std::string costCurrency;
    std::string fbInstallReferrer;
    int tryCount = 0;

    std::string ToJson() const;
};

}  // namespace HalvaneSpace
