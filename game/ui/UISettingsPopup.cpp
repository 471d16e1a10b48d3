/*
 * Connects the settings switches to the saved settings and to the systems they control. Start
 * copies the current state into the switches; after that each handler stores or passes on the new
 * value, applies it and swaps the switch's sprite. Show and Hide stop and restart game time around
 * the popup. Resuming also runs a one-time callback before the popup closes.
 */
#include "game/ui/UISettingsPopup.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameUtils.h"
#include "game/foundation/quality/GameQuality.h"
#include "game/foundation/save/SaveController.h"
#include "game/foundation/scenes/CoreSceneManager.h"
#include "game/presentation/HapticFeedback.h"
#include "game/presentation/sound/AudioManager.h"
#include "game/presentation/sound/SoundEffect.h"
#include "game/presentation/sound/Sounds.h"
#include "game/publisher/HalvaneManager.h"

void UISettingsPopup::RegisterFields(Engine::TypeBinding<UISettingsPopup>& b) {
    auto base = b.As<UIPopup>();
    UIPopup::RegisterFields(base);
    b.Field("musicToggle", &UISettingsPopup::musicToggle)
        .Field("soundToggle", &UISettingsPopup::soundToggle)
        .Field("hapticsToggle", &UISettingsPopup::hapticsToggle)
        .Field("qualityToggle", &UISettingsPopup::qualityToggle)
        .Field("toggleActiveSprite", &UISettingsPopup::toggleActiveSprite)
        .Field("toggleInactiveSprite", &UISettingsPopup::toggleInactiveSprite)
        .Field("buildVersionLabel", &UISettingsPopup::buildVersionLabel)
        .Field("levelText", &UISettingsPopup::levelText)
        .Method("OnMusicToggle", &UISettingsPopup::OnMusicToggle)
        .Method("OnSoundToggle", &UISettingsPopup::OnSoundToggle)
        .Method("OnHapticsToggle", &UISettingsPopup::OnHapticsToggle)
        .Method("OnHighQuality", &UISettingsPopup::OnHighQuality)
        .Method("OnResume", &UISettingsPopup::OnResume)
        .Method("OnRestart", &UISettingsPopup::OnRestart);
}

// The switches show the saved state without running their handlers.
void UISettingsPopup::Start() {
    const SettingsSave& settings = SaveController::Settings();
    auto set = [this](Engine::Toggle* toggle, bool value) {
        if (!toggle) return;
        toggle->SetIsOnWithoutNotify(value);
        // The handlers that normally swap the sprite are bypassed here, so it has to be set by
        // hand.
        ShowToggleSprite(toggle, value);
    };
    set(musicToggle.Get(), settings.musicOn);
    set(soundToggle.Get(), settings.soundsOn);
    set(hapticsToggle.Get(), settings.hapticsOn);
    set(qualityToggle.Get(), GameQuality::IsHighQuality());
    if (buildVersionLabel) buildVersionLabel->SetText("VERSION " + HalvaneSpace::HalvaneManager::appVersion);
    _initialized = true;
}

void UISettingsPopup::Show(bool animate) {
    UIPopup::Show(animate);
    SetTimeScale(0.0f);
}

void UISettingsPopup::Hide(bool animate) {
    UIPopup::Hide(animate);
    // Time returns to 1, not to whatever scale was set before the popup opened. Closing by another
    // route than Hide would leave the game paused.
    SetTimeScale(1.0f);
}

void UISettingsPopup::OnMusicToggle(bool value) {
    SaveController::Settings().musicOn = value;
    if (TavrelAudio::AudioManager* audio = TavrelAudio::AudioManager::Instance.Get()) {
        // The volume is set before the refresh, so the refresh can work with the new value.
        // Without an audio manager the choice is still saved.
        audio->musicVolume = value ? 1.0f : 0.0f;
        audio->RefreshMusicState();
    }
    ShowToggleSprite(musicToggle.Get(), value);
    PlayToggleSound();
}

void UISettingsPopup::OnSoundToggle(bool value) {
    SaveController::Settings().soundsOn = value;
    if (TavrelAudio::AudioManager* audio = TavrelAudio::AudioManager::Instance.Get())
        audio->soundVolume = value ? 1.0f : 0.0f;
    ShowToggleSprite(soundToggle.Get(), value);
    // Played after the new volume is set, so the click is requested under the setting just chosen.
    PlayToggleSound();
}

void UISettingsPopup::OnHapticsToggle(bool value) {
    // Stored before the refresh, so that haptics can pick up the new choice.
    SaveController::Settings().hapticsOn = value;
    HapticFeedback::RefreshHapticSettings();
    ShowToggleSprite(hapticsToggle.Get(), value);
    PlayToggleSound();
}

void UISettingsPopup::OnHighQuality(bool value) {
    ShowToggleSprite(qualityToggle.Get(), value);
    // Quality is passed on as a level, 1 for high and 0 for low; this handler writes nothing to
    // the settings save itself.
    GameQuality::SetSuggestedQuality(value ? 1 : 0);
}

void UISettingsPopup::OnResume() {
    // The callback is taken out and replaced before it is called. That makes it run once, even if
    // it leads back here, and lets it install a new callback without that one being overwritten.
    // The explicit reset is needed because a moved-from std::function has an unspecified state.
    std::function<void()> closed = std::move(onSettingsClosed);
    onSettingsClosed = [] {};
    // Runs ahead of Hide, so the callback starts while game time is still stopped.
    if (closed) closed();
    Hide(true);
}

void UISettingsPopup::OnRestart() {
    // The resume callback is not run on this path.
    GameUtils::RestartScene(false);
}

void UISettingsPopup::ShowToggleSprite(Engine::Toggle* toggle, bool value) const {
    if (!toggle) return;
    // The cast yields null for a missing graphic or one that is not an image, and the sprite is
    // then left alone.
    if (auto* image = dynamic_cast<Engine::Image*>(toggle->targetGraphic.Get()))
        image->sprite = value ? toggleActiveSprite : toggleInactiveSprite;
}

void UISettingsPopup::PlayToggleSound() {
    if (The::Sounds && The::Sounds->toggle) The::Sounds->toggle->Play(1.0f);
}

void UISettingsPopup::SetTimeScale(float scale) {
    // Without a scene manager the request is dropped, so the popup still opens and closes but time
    // keeps its scale.
    if (CoreSceneManager* scenes = The::CoreSceneManager.Get()) scenes->SetTimeScale(scale);
}
