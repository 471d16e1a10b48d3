#pragma once

#include <cstdint>

// The run-independent progress: scenario, rating popup and analytics level.
class GeneralSave {
public:
    bool appRated = false;
    int32_t appRateShownAtLevel = 0;
    // One-based index of the next battle scenario.
    int32_t scenarioIndex = 1;
    int32_t analyticsLevel = 1;

    // Zero-based scenario index; a stored 0 (or less) reads as the first scenario.
    int32_t GetScenarioIndex() const { return scenarioIndex - 1 < 0 ? 0 : scenarioIndex - 1; }

    template <class Self, class Visitor> static void Members(Self& self, Visitor& visit) {
        visit("analyticsLevel", self.analyticsLevel);
        visit("appRated", self.appRated);
        visit("appRateShownAtLevel", self.appRateShownAtLevel);
        visit("scenarioIndex", self.scenarioIndex);
    }
};
