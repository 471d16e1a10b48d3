#pragma once

namespace HalvaneSpace {

// The attribution SDK: which network, campaign and creative brought the installation.
class HalvaneAttribution {
public:
    // Filled in by its own issue.
    static void Init() {}
};

}  // namespace HalvaneSpace
