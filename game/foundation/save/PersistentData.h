#pragma once

#include "engine/core/Result.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/foundation/save/JsonRecord.h"

#include <exception>
#include <string>
#include <vector>

// How the stored texts are written; member order and the omission of zero values are the record
// tables' (JsonRecord.h).
struct SerializerSettings {
    // Compact: no indentation, no whitespace between tokens.
    int indent = -1;
};

// The game's layer over the preference store: records stored as JSON texts, and the list of keys
// written during the run ("STORED_KEYS").
class PersistentData {
public:
    static inline const std::string STORED_KEYS = "STORED_KEYS";

    // Keys written through this class during the run, in first-write order.
    static std::vector<std::string> storedKeys;

    static bool HasKey(const std::string& key) { return Engine::PlayerPrefs::HasKey(key); }
    static void SetInt(const std::string& key, int value);

    template <class T> static std::string Serialize(const T& obj) {
        return JsonRecord::ToJson(obj).dump(GetSerializerSettings().indent, ' ', false,
                                            nlohmann::ordered_json::error_handler_t::replace);
    }

    // Fails with the reason when the text does not parse or does not have the record's shape.
    template <class T> static Engine::Result<T> Deserialize(const std::string& data) {
        try {
            T obj{};
            JsonRecord::FromJson(JsonRecord::Parse(data), obj, "");
            return Engine::Result<T>::Ok(std::move(obj));
        } catch (const std::exception& e) {
            return Engine::Result<T>::Fail(e.what());
        }
    }

    // A new T (its constructor's defaults) when the store lacks `key`.
    template <class T> static Engine::Result<T> LoadJsonData(const std::string& key) {
        if (!HasKey(key)) return Engine::Result<T>::Ok(T{});
        return LoadJsonDataWithoutDefault<T>(key);
    }

    // A missing key reads as "{}": every member at its zero value.
    template <class T> static Engine::Result<T> LoadJsonDataWithoutDefault(const std::string& key) {
        return Deserialize<T>(Engine::PlayerPrefs::GetString(key, "{}"));
    }

    template <class T> static void SaveJsonData(const T& obj, const std::string& key) {
        Engine::PlayerPrefs::SetString(key, Serialize(obj));
        AddToStoredKeys(key);
    }

    static void AddToStoredKeys(const std::string& key);
    static const SerializerSettings& GetSerializerSettings();

    static void ResetForTests();
};
