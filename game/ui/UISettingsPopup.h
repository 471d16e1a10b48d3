#pragma once

#include <functional>
#include <string>

#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ui/core/UIPopup.h"

namespace Engine {
template <class T> class TypeBinding;
}

// Music, sound, haptics and quality switches; the game is paused while it is open. The switches
// change the saved settings in memory only, written with the next save.
class UISettingsPopup : public UIPopup {
public:
    // Run once when the player resumes.
    std::function<void()> onSettingsClosed;
    Engine::Ref<Engine::Toggle> musicToggle;
    Engine::Ref<Engine::Toggle> soundToggle;
    Engine::Ref<Engine::Toggle> hapticsToggle;
    Engine::Ref<Engine::Toggle> qualityToggle;
    std::string toggleActiveSprite;
    std::string toggleInactiveSprite;
    Engine::Ref<Engine::Text> buildVersionLabel;
    Engine::Ref<Engine::Text> levelText;

    static void RegisterFields(Engine::TypeBinding<UISettingsPopup>& b);

    void Start() override;
    void Show(bool animate) override;
    void Hide(bool animate) override;

    void OnMusicToggle(bool value);
    void OnSoundToggle(bool value);
    void OnHapticsToggle(bool value);
    void OnHighQuality(bool value);
    void OnResume();
    void OnRestart();

private:
    void ShowToggleSprite(Engine::Toggle* toggle, bool value) const;
    static void PlayToggleSound();
    static void SetTimeScale(float scale);

    bool _initialized = false;
};
