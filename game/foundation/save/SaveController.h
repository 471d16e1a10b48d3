#pragma once

#include "game/foundation/save/BaseSave.h"
#include "game/foundation/save/GeneralSave.h"
#include "game/foundation/save/InventorySave.h"
#include "game/foundation/save/PersistentData.h"
#include "game/foundation/save/PlayerSave.h"
#include "game/foundation/save/SettingsSave.h"
#include "game/foundation/save/TutorialSave.h"

#include <string>
#include <vector>

// Owner of the player's saved state: six records kept in memory for the whole run, loaded once
// from the preference store and written back at the save points.
class SaveController {
public:
    static inline const std::string GENERAL_SAVE_KEY = "GENERAL_DATA";
    static inline const std::string SETTINGS_SAVE_KEY = "SETTINGS_DATA";
    static inline const std::string PLAYER_SAVE_KEY = "PLAYER_DATA";
    static inline const std::string TUTORIAL_SAVE_KEY = "TUTORIAL_DATA";
    static inline const std::string INVENTORY_SAVE_KEY = "INVENTORY_DATA";
    static inline const std::string BASE_SAVE_KEY = "BASE_SAVE_KEY";
    // Names no record and is never written.
    static inline const std::string HUB_SAVE_KEY = "HUB_DATA";
    static inline const std::vector<std::string> ALL_KEYS = {
        "GENERAL_DATA", "SETTINGS_DATA", "INVENTORY_DATA", "PLAYER_DATA",
        "HUB_DATA",     "TUTORIAL_DATA", "BASE_SAVE_KEY"};
    // Suffix of the key that keeps a stored record text that could not be read.
    static inline const std::string CORRUPT_SUFFIX = "_CORRUPT";

    static bool initialized;
    static GeneralSave localGeneralSave;
    static SettingsSave localSettingsSave;
    static PlayerSave localPlayerSave;
    static TutorialSave localTutorialSave;
    static InventorySave localInventorySave;
    static BaseSave localBaseSave;

    static GeneralSave& General() { return localGeneralSave; }
    static SettingsSave& Settings() { return localSettingsSave; }
    static PlayerSave& Player() { return localPlayerSave; }
    static TutorialSave& Tutorial() { return localTutorialSave; }
    static InventorySave& Inventory() { return localInventorySave; }
    static BaseSave& Base() { return localBaseSave; }

    // Once per run: Load, then write every record back without flushing.
    static void Initialize();
    static void Load();
    // Applies the sound, music and haptics switches.
    static void SetLoadedSettings();
    // Writes the six records; flushes the store to disk when writeToDisc is true.
    static void Save(bool writeToDisc);

    // The stored record, or a new one when the key is absent. A text that cannot be read is kept
    // under <key>_CORRUPT and a new record is used, so one bad record never blocks the game.
    template <class T> static T Load(const std::string& key);

    template <class T> static void Save(const T& record, const std::string& key);

    static void ResetForTests();

private:
    static void KeepCorruptText(const std::string& key, const std::string& error);
};

template <class T> T SaveController::Load(const std::string& key) {
    auto loaded = PersistentData::LoadJsonData<T>(key);
    if (loaded) return std::move(loaded.value());
    KeepCorruptText(key, loaded.error());
    return T{};
}

template <class T> void SaveController::Save(const T& record, const std::string& key) {
    PersistentData::SaveJsonData(record, key);
}
