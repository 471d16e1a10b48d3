#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace HalvaneSpace {

// Documents keep their members in document order (campaign keywords are applied in it).
using Json = nlohmann::ordered_json;

// Reading of the publisher's documents the way their records are read on the phone: member names match
// ignoring letter case, a member the text lacks keeps the record's default, and a member that cannot be
// read (wrong type, out of range) is reported through the handler and skipped.
namespace TolerantJson {

// A skipped member, reported through HalvaneRemoteConfig::HandleDeserializationError.
void Report(const std::string& message);
// A short quote of a value for messages; lists and objects are not written out.
std::string Quote(const Json& value);

std::optional<int32_t> AsInt(const Json& value);

// False when the member is present but could not be read (already reported).
bool Read(const Json& object, const char* name, bool& out, const std::string& where);
bool Read(const Json& object, const char* name, int32_t& out, const std::string& where);
bool Read(const Json& object, const char* name, float& out, const std::string& where);
bool Read(const Json& object, const char* name, std::string& out, const std::string& where);
bool Read(const Json& object, const char* name, std::optional<std::string>& out, const std::string& where);
bool Read(const Json& object, const char* name, std::optional<int32_t>& out, const std::string& where);
bool Read(const Json& object, const char* name, std::optional<bool>& out, const std::string& where);
// Lists are taken whole or not at all.
bool Read(const Json& object, const char* name, std::vector<int32_t>& out, const std::string& where);
bool Read(const Json& object, const char* name, std::vector<std::string>& out, const std::string& where);
bool Read(const Json& object, const char* name, std::optional<std::vector<std::string>>& out,
          const std::string& where);
bool Read(const Json& object, const char* name, std::optional<std::vector<int32_t>>& out,
          const std::string& where);

}  // namespace TolerantJson

}  // namespace HalvaneSpace
