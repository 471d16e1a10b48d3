/*
 * Shows one of four consent panels and records the player's acceptance. Two tests pick the panel:
 * whether both link keys are localized chooses release or test, and whether consent is stored
 * chooses close or accept. A single shared instance is made on demand and kept across scene loads.
 * Accepting stores the consent and destroys that instance, so the next request builds a new one.
 */
#include "game/publisher/GdprPopup.h"

#include "engine/platform/AdMediation.h"
#include "engine/platform/Application.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "game/publisher/GdprManager.h"
#include "game/publisher/HalvaneLocalization.h"

namespace HalvaneSpace {

Engine::Ref<GdprPopup> GdprPopup::instance;

void GdprPopup::RegisterFields(Engine::TypeBinding<GdprPopup>& b) {
    b.Field("releaseWindowWithAccept", &GdprPopup::releaseWindowWithAccept)
        .Field("releaseWindowWithClose", &GdprPopup::releaseWindowWithClose)
        .Field("testWindowWithAccept", &GdprPopup::testWindowWithAccept)
        .Field("testWindowWithClose", &GdprPopup::testWindowWithClose)
        .Method("ClickAccept", &GdprPopup::ClickAccept)
        .Method("OpenURL", &GdprPopup::OpenURL);
}

GdprPopup* GdprPopup::getInstance() {
    // The reference reads as null once its object is gone, so a destroyed popup leads to a new
    // one.
    if (GdprPopup* existing = instance.Get()) return existing;
    Engine::World& world = Engine::World::Current();
    Engine::TemplateRef popup = world.templates().Get(TemplateName);
    Engine::GameObject* object = world.Instantiate(*popup);
    object->name = ObjectName;
    world.DontDestroyOnLoad(object);
    instance.Reset(object->GetComponent<GdprPopup>());
    return instance.Get();
}

void GdprPopup::ShowPopup() {
    // Any geography value other than Gdpr leads to the own popup.
    if (Engine::AdMediation::GetConsentFlowUserGeography() != Engine::AdMediation::ConsentFlowUserGeography::Gdpr) {
        if (GdprPopup* popup = getInstance()) popup->ShowPopupInternal();
        return;
    }
    Engine::AdMediation::ShowCmpForExistingUser([] {});
}

bool GdprPopup::IsReleaseWindow() {
    for (const std::string& key : _urls)
        if (HalvaneLocalization::NoLocalizationKey(key)) return false;
    return true;
}

void GdprPopup::ShowPopupInternal() {
    // The panel is chosen before the object is activated, so the previous choice is not shown
    // first.
    SwitchReleaseTestWindow(IsReleaseWindow());
    gameObject().SetActive(true);
}

void GdprPopup::SwitchReleaseTestWindow(bool release) {
    const bool consent = GdprManager::gdprConsent() == 1;
    if (release) ReleaseWindow(consent);
    else TestWindow(consent);
}

void GdprPopup::ReleaseWindow(bool consent) {
    // A player who has already consented gets the panel with a close button, not another request
    // to accept.
    ShowOnly(consent ? releaseWindowWithClose.Get() : releaseWindowWithAccept.Get());
}

void GdprPopup::TestWindow(bool consent) {
    ShowOnly(consent ? testWindowWithClose.Get() : testWindowWithAccept.Get());
}

void GdprPopup::ShowOnly(Engine::GameObject* shown) {
    for (const auto* panel : {&releaseWindowWithAccept, &releaseWindowWithClose, &testWindowWithAccept,
                              &testWindowWithClose})
        if (Engine::GameObject* o = panel->Get()) o->SetActive(o == shown);
}

void GdprPopup::ClickAccept() {
    Engine::AdMediation::SetHasUserConsent(true);
    // The mediation SDK is told as well as the store, as the two keep the consent separately.
    GdprManager::setGdprConsent(1);
    gameObject().SetActive(false);
    // Destroys the shared instance, which is this object when it came from getInstance; resetting
    // the reference lets a later call build anew.
    if (GdprPopup* popup = instance.Get()) Engine::World::Current().Destroy(&popup->gameObject());
    instance.Reset();
}

void GdprPopup::OpenURL(std::string url) {
    if (!HalvaneLocalization::NoLocalizationKey(url)) {
        // A key with a localization row opens the text of that row, so the table holds the address
        // itself.
        Engine::Application::OpenURL(HalvaneLocalization::GetLocalizedText(url));
    } else if (url == _urls[0]) {
        // Without a row, the two known keys fall back to the build settings; any other string is
        // opened as it stands.
        Engine::Application::OpenURL(GdprManager::gdprTermOfUseLink());
    } else if (url == _urls[1]) {
        Engine::Application::OpenURL(GdprManager::gdprPrivacyPolicyLink());
    } else {
        Engine::Application::OpenURL(url);
    }
}

void GdprPopup::ResetForTests() {
    instance.Reset();
}

}  // namespace HalvaneSpace
