// Saved records: the input is stored under each of the six record keys and the game loads and saves
// them. A record that loads is written back as a text that loads to the same record with every map
// entry kept; a text that does not load is kept aside and replaced by a new record.
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/save/PersistentData.h"
#include "game/foundation/save/SaveController.h"
#include "tests/fuzz/FuzzCheck.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

using Engine::PlayerPrefs;

namespace {

const char* const kKeys[] = {"GENERAL_DATA",  "SETTINGS_DATA",  "PLAYER_DATA",
                             "TUTORIAL_DATA", "INVENTORY_DATA", "BASE_SAVE_KEY"};

void StartRun() {
    PlayerPrefs::ResetForTests();
    PersistentData::ResetForTests();
    SaveController::ResetForTests();
    GameEvents::ResetForTests();
}

// Members of the map named `name` in a text that loaded as the base record.
size_t MapEntries(const std::string& text, const char* name) {
    const nlohmann::json doc = JsonRecord::Parse(text);
    const nlohmann::json* map = JsonRecord::FindMember(doc, name);
    return map != nullptr && map->is_object() ? map->size() : 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::ClearSinks();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    StartRun();
    for (const std::string key : kKeys) PlayerPrefs::SetString(key, text);
    SaveController::Initialize();

    if (!PlayerPrefs::HasKey("BASE_SAVE_KEY_CORRUPT")) {
        FuzzCheck(SaveController::Base().buildingMap.size() == MapEntries(text, "buildingMap"),
                  "every building entry of a base record that loads is kept");
        FuzzCheck(SaveController::Base().storageMap.size() == MapEntries(text, "storageMap"),
                  "every storage entry of a base record that loads is kept");
    }
    std::map<std::string, std::string> written;
    for (const std::string key : kKeys)
        if (PlayerPrefs::HasKey(key)) written[key] = PlayerPrefs::GetString(key);

    // The next start reads what this one wrote.
    SaveController::ResetForTests();
    PersistentData::ResetForTests();
    for (const std::string key : kKeys) PlayerPrefs::DeleteKey(key + "_CORRUPT");
    SaveController::Initialize();
    for (const std::string key : kKeys) {
        FuzzCheck(!PlayerPrefs::HasKey(key + "_CORRUPT"), "a written record loads again");
        if (written.count(key))
            FuzzCheck(PlayerPrefs::GetString(key) == written[key], "a written record reads back equal");
    }
    StartRun();
    return 0;
}
