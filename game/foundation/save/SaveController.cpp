/*
 * Moves six records between static memory and the preference store, each as one JSON text under
 * its own key. Initialize loads them all, applies the settings and writes them back; later calls
 * do nothing. Afterwards the game works on the copies in memory, and changes reach the store only
 * through Save.
 */
#include "game/foundation/save/SaveController.h"

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/presentation/HapticFeedback.h"
#include "game/presentation/sound/AudioManager.h"

bool SaveController::initialized = false;
GeneralSave SaveController::localGeneralSave;
SettingsSave SaveController::localSettingsSave;
PlayerSave SaveController::localPlayerSave;
TutorialSave SaveController::localTutorialSave;
InventorySave SaveController::localInventorySave;
BaseSave SaveController::localBaseSave;

void SaveController::Initialize() {
    if (initialized) return;
    initialized = true;
    Load();
    // A first run thus gets all six keys, and a record that could not be read is replaced by its
    // new one. Load must come first, or defaults would overwrite the stored progress.
    Save(false);
}

// Replaces the records in memory, so changes not yet saved are lost.
void SaveController::Load() {
    localGeneralSave = Load<GeneralSave>(GENERAL_SAVE_KEY);
    localSettingsSave = Load<SettingsSave>(SETTINGS_SAVE_KEY);
    localPlayerSave = Load<PlayerSave>(PLAYER_SAVE_KEY);
    localTutorialSave = Load<TutorialSave>(TUTORIAL_SAVE_KEY);
    localInventorySave = Load<InventorySave>(INVENTORY_SAVE_KEY);
    localBaseSave = Load<BaseSave>(BASE_SAVE_KEY);
    // Comes last because it reads localSettingsSave.
    SetLoadedSettings();
}

void SaveController::SetLoadedSettings() {
    // Without an audio manager only the haptics are refreshed.
    if (TavrelAudio::AudioManager* audio = TavrelAudio::AudioManager::Instance.Get()) {
        audio->soundVolume = localSettingsSave.soundsOn ? 1.0f : 0.0f;
        audio->musicVolume = localSettingsSave.musicOn ? 1.0f : 0.0f;
        audio->RefreshMusicState();
    }
    HapticFeedback::RefreshHapticSettings();
}

void SaveController::Save(bool writeToDisc) {
    Save(localSettingsSave, SETTINGS_SAVE_KEY);
    Save(localGeneralSave, GENERAL_SAVE_KEY);
    Save(localPlayerSave, PLAYER_SAVE_KEY);
    Save(localTutorialSave, TUTORIAL_SAVE_KEY);
    Save(localInventorySave, INVENTORY_SAVE_KEY);
    Save(localBaseSave, BASE_SAVE_KEY);
    if (writeToDisc) Engine::PlayerPrefs::Save();
}

void SaveController::KeepCorruptText(const std::string& key, const std::string& error) {
    // Written to the store directly so that the backup is not listed and no save overwrites it.
    std::string backupKey = key + CORRUPT_SUFFIX;
    // Copies the raw text while the store still holds it, for example from PLAYER_DATA to
    // PLAYER_DATA_CORRUPT.
    Engine::PlayerPrefs::SetString(backupKey, Engine::PlayerPrefs::GetString(key));
    Engine::Log::Error("Save", "Saved record " + key + " could not be read (" + error +
                                   "); its text was kept as " + backupKey + " and a new record is used");
}

void SaveController::ResetForTests() {
    initialized = false;
    localGeneralSave = {};
    localSettingsSave = {};
    localPlayerSave = {};
    localTutorialSave = {};
    localInventorySave = {};
    localBaseSave = {};
}
