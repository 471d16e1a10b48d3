// The remote configuration: the document's "game_config" section (or the whole text) read into the
// tuning record, and every text member, as well as the input itself, read as a JSON array setting
// the way the game reads them at each use.
#include "engine/core/JsonNesting.h"
#include "engine/core/Log.h"
#include "game/foundation/core/JsonWrap.h"
#include "game/publisher/RemoteGameConfig.h"
#include "tests/fuzz/FuzzCheck.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

using HalvaneSpace::RemoteGameConfig;

namespace {

void ReadAsArraySettings(const std::string& text) {
    for (float v : JsonWrap<float>::FromJson(text, "[1]"))
        FuzzCheck(std::isfinite(v), "array floats are finite");
    JsonWrap<int32_t>::FromJson(text, "[1]");
    JsonWrap<int64_t>::FromJson(text);
    JsonWrap<std::string>::FromJson(text);
    JsonWrap2<int32_t>::FromJson(text, "[[1]]");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::ClearSinks();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ReadAsArraySettings(text);
    if (Engine::JsonNestsDeeperThan(text, Engine::kRecordJsonDepthLimit)) return 0;
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return 0;
    const auto section = doc.is_object() ? doc.find("game_config") : doc.end();
    const RemoteGameConfig config = RemoteGameConfig::FromJson(section != doc.end() ? *section : doc);
    for (const auto& member : RemoteGameConfig::Members()) {
        std::visit(
            [&](auto field) {
                using Field = std::remove_cvref_t<decltype(config.*field)>;
                if constexpr (std::is_same_v<Field, std::string>)
                    ReadAsArraySettings(config.*field);
                else if constexpr (std::is_same_v<Field, float>)
                    FuzzCheck(std::isfinite(config.*field), "float members are finite");
            },
            member.field);
    }
    return 0;
}
