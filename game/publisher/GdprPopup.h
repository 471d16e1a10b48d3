#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"

#include <array>
#include <string>

namespace HalvaneSpace {

// The own consent popup from the "GdprPopup" template: a release pair and a test pair of panels, each
// with an accept and a close variant. The build carries it; nothing starts it.
class GdprPopup : public Engine::Component {
public:
    static constexpr const char* TemplateName = "GdprPopup";
    static constexpr const char* ObjectName = "[GdprPopup]";
    static inline const std::array<std::string, 2> _urls{"gdpr_term_of_use_link", "gdpr_privacy_policy_link"};

    static Engine::Ref<GdprPopup> instance;

    Engine::Ref<Engine::GameObject> releaseWindowWithAccept;
    Engine::Ref<Engine::GameObject> releaseWindowWithClose;
    Engine::Ref<Engine::GameObject> testWindowWithAccept;
    Engine::Ref<Engine::GameObject> testWindowWithClose;

    static void RegisterFields(Engine::TypeBinding<GdprPopup>& b);

    // Makes the persistent popup from its template when there is none.
    static GdprPopup* getInstance();
    // Outside the consent regions the own popup; inside, the mediation SDK's own flow.
    static void ShowPopup();
    // True when both link keys have rows in the localization table.
    static bool IsReleaseWindow();

    void ShowPopupInternal();
    void SwitchReleaseTestWindow(bool release);
    void ReleaseWindow(bool consent);
    void TestWindow(bool consent);
    void ClickAccept();
    void OpenURL(std::string url);

    static void ResetForTests();

private:
    void ShowOnly(Engine::GameObject* shown);
};

}  // namespace HalvaneSpace
