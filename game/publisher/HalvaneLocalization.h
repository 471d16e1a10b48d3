#pragma once

#include "game/publisher/HalvaneLanguages.h"
#include "game/publisher/LocalizationData.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace HalvaneSpace {

// The services' own small text table, delivered with the configuration document.
class HalvaneLocalization {
public:
    static HalvaneLanguages currentLanguage;
    static std::map<std::string, std::map<HalvaneLanguages, std::string>> localizationTexts;
    static const std::vector<HalvaneLanguages> supportedLanguages;
    // The last lookup found no row for its key.
    static bool keyNotFound;

    // Rebuilds the table and picks the language from the device.
    static void Setup(const std::vector<LocalizationData>& rows);
    // Absent values leave their "{n}" placeholder.
    static std::string GetLocalizedText(const std::string& key, const std::optional<std::string>& val1 = {},
                                        const std::optional<std::string>& val2 = {},
                                        const std::optional<std::string>& val3 = {},
                                        const std::optional<std::string>& val4 = {},
                                        const std::optional<std::string>& val5 = {});
    static bool NoLocalizationKey(const std::string& key);
    // Until the next Setup.
    static void OverrideLanguage(HalvaneLanguages language);
    // The device locale's language code; empty when the bridge fails.
    static std::string GetNativeSystemLanguage();

    static void ResetForTests();
};

}  // namespace HalvaneSpace
