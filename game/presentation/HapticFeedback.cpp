/*
 * Plays haptic pulses through an Android view, with static state shared by all callers. Emit reads
 * the player's setting first, then looks up the native constants and the view, each step behind
 * its own flag so that it is attempted once. The setting is checked before the look-up, so the
 * bridge is not touched while haptics are off.
 */
#include "game/presentation/HapticFeedback.h"

#include "engine/core/Log.h"
#include "engine/platform/NativeError.h"
#include "game/foundation/save/SaveController.h"

// A cached copy of the saved switch: after a settings change it stays as it was until
// RefreshHapticSettings runs.
bool HapticFeedback::hapticEnabled = false;
bool HapticFeedback::hapticSettingsInitialized = false;
int32_t HapticFeedback::hapticKeyboardTapKey = 0;
int32_t HapticFeedback::hapticVirtualKey = 0;
int32_t HapticFeedback::ignoreGlobalSettingsFlag = 0;
Engine::NativeObject HapticFeedback::playerView;
bool HapticFeedback::initialized = false;
bool HapticFeedback::_failureLogged = false;

void HapticFeedback::Emit(int32_t strength) {
    InitHapticSettings();
    if (!hapticEnabled) return;
    try {
        // Inside the try because the look-ups cross the same bridge as the pulse and can fail in
        // the same way.
        InitAndroid();
        // A look-up that failed leaves no view: the pulse has nothing to play on.
        if (!playerView) return;
        const int32_t pattern = (strength == 1 || strength == 2) ? hapticVirtualKey : hapticKeyboardTapKey;
        Engine::NativeBridge::CallBool(playerView, "performHapticFeedback", {pattern, ignoreGlobalSettingsFlag});
    } catch (const Engine::NativeError& error) {
        // A pulse is decoration: the caller's step (a level-up and its save) must go on.
        if (!_failureLogged) {
            _failureLogged = true;
            Engine::Log::Warning("Haptics", std::string("Haptic pulse failed: ") + error.what());
        }
    }
}

void HapticFeedback::RefreshHapticSettings() { hapticEnabled = SaveController::localSettingsSave.hapticsOn; }

void HapticFeedback::InitHapticSettings() {
    if (hapticSettingsInitialized) return;
    hapticSettingsInitialized = true;
    RefreshHapticSettings();
}

void HapticFeedback::InitAndroid() {
    if (initialized) return;
    // Marked first so that a failing look-up is not retried at every pulse.
    initialized = true;
    using Engine::NativeBridge;
    hapticKeyboardTapKey = NativeBridge::GetStaticInt(NativeBridge::HapticConstantsClass, "KEYBOARD_TAP");
    hapticVirtualKey = NativeBridge::GetStaticInt(NativeBridge::HapticConstantsClass, "VIRTUAL_KEY");
    ignoreGlobalSettingsFlag =
        NativeBridge::GetStaticInt(NativeBridge::HapticConstantsClass, "FLAG_IGNORE_GLOBAL_SETTING");
    const Engine::NativeObject activity = NativeBridge::GetStaticObject(NativeBridge::PlayerClass, "currentActivity");
    // Assigned last, so a throw in an earlier look-up leaves the view empty and Emit returns
    // before it uses constants that may still be 0.
    playerView = NativeBridge::GetObjectField(activity, "playerView");
}

// Clears the guard flags along with the cached values, so the next Emit repeats the setting read
// and the look-ups.
void HapticFeedback::ResetForTests() {
    hapticEnabled = false;
    hapticSettingsInitialized = false;
    hapticKeyboardTapKey = 0;
    hapticVirtualKey = 0;
    ignoreGlobalSettingsFlag = 0;
    playerView = {};
    initialized = false;
    _failureLogged = false;
}
