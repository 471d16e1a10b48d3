/*
 * Keeps the consent value in the player preferences, reads the legal links from the settings, and
 * shows the popup when consent is due. The value is read afresh each time, so a change takes
 * effect at the next call.
 */
#include "game/publisher/GdprManager.h"

#include "engine/platform/PlayerPrefs.h"
#include "game/publisher/GdprPopup.h"
#include "game/publisher/HalvaneConfig.h"

namespace HalvaneSpace {

namespace {
const char* ConsentKey = "GDPRConsent";
}  // namespace

const std::string& GdprManager::gdprTermOfUseLink() { return HalvaneConfig::settings().gdprTermOfUseLink; }
const std::string& GdprManager::gdprPrivacyPolicyLink() { return HalvaneConfig::settings().gdprPrivacyPolicyLink; }

int GdprManager::gdprConsent() { return Engine::PlayerPrefs::GetInt(ConsentKey); }

void GdprManager::setGdprConsent(int consent) {
    Engine::PlayerPrefs::SetInt(ConsentKey, consent);
    Engine::PlayerPrefs::Save();
}

void GdprManager::init() { Initialization(); }

void GdprManager::Initialization() {
    GdprPopup* popup = GdprPopup::getInstance();
    // Any stored value other than 1 counts as no consent.
    if (popup && gdprConsent() != 1) popup->ShowPopupInternal();
}

}  // namespace HalvaneSpace
