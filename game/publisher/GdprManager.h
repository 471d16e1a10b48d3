#pragma once

#include <string>

namespace HalvaneSpace {

// The player's consent as the own consent popup stores it.
class GdprManager {
public:
    // The publisher's pages, from the build settings.
    static const std::string& gdprTermOfUseLink();
    static const std::string& gdprPrivacyPolicyLink();

    // "GDPRConsent": 1 = given. Writing also flushes the store.
    static int gdprConsent();
    static void setGdprConsent(int consent);

    // Makes sure the own popup exists and shows it while no consent is stored. Nothing calls it.
    static void init();
    static void Initialization();
};

}  // namespace HalvaneSpace
