/*
 * Writes values to the preference store and keeps the run's list of written keys beside them,
 * storing that list again whenever a new key joins it.
 */
#include "game/foundation/save/PersistentData.h"

#include <algorithm>

std::vector<std::string> PersistentData::storedKeys;

void PersistentData::SetInt(const std::string& key, int value) {
    Engine::PlayerPrefs::SetInt(key, value);
    AddToStoredKeys(key);
}

void PersistentData::AddToStoredKeys(const std::string& key) {
    if (std::find(storedKeys.begin(), storedKeys.end(), key) != storedKeys.end()) return;
    // Pushed before saving: SaveJsonData calls back here with STORED_KEYS, and the search above
    // ends that recursion only once the key is listed.
    storedKeys.push_back(key);
    // Writing the list lists "STORED_KEYS" itself the first time round, then stops.
    SaveJsonData(storedKeys, STORED_KEYS);
}

const SerializerSettings& PersistentData::GetSerializerSettings() {
    static const SerializerSettings settings;
    return settings;
}

void PersistentData::ResetForTests() {
    storedKeys.clear();
}
