/*
 * Fetches the backend's clock with one short authorized GET and reduces the outcome to a single
 * number. GetServerTime adapts the shared request options, awaits the answer and passes a 200 body
 * to ParseServerTime. That parser throws on malformed input, and the coroutine catches and logs
 * it, so its caller sees just -1.
 */
#include "game/publisher/HalvaneServerManager.h"

#include "engine/core/JsonNesting.h"
#include "engine/core/Log.h"
#include "engine/platform/WebRequest.h"
#include "game/publisher/HalvaneConfig.h"
#include "game/publisher/HalvaneManager.h"
#include "game/publisher/HalvaneRemoteConfig.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <limits>
#include <stdexcept>

namespace HalvaneSpace {

namespace {

constexpr float ProbeTimeoutSeconds = 3.0f;
constexpr int64_t MaxInfoBodyBytes = 64 * 1024;

}  // namespace

HalvaneServerManager::HalvaneServerTime HalvaneServerManager::ParseServerTime(const std::string& body) {
    if (Engine::JsonNestsDeeperThan(body, Engine::kRecordJsonDepthLimit))
        throw std::runtime_error("the answer nests too deep");
    const nlohmann::json doc = nlohmann::json::parse(body);
    if (!doc.is_object()) throw std::runtime_error("the answer is not a JSON object");
    HalvaneServerTime time;
    const auto it = doc.find("ts_int");
    // An object without the member, or with null, is not an error: the default -1 is returned,
    // which looks like a failure to the caller but leaves no log entry.
    if (it == doc.end() || it->is_null()) return time;
    if (!it->is_number_integer()) throw std::runtime_error("\"ts_int\" is not a whole number");
    const int64_t value = it->get<int64_t>();
    // Checked while still 64 bits wide, so 3000000000 throws instead of wrapping to a negative
    // time. The largest value accepted is 2147483647.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        throw std::runtime_error("\"ts_int\" is out of range");
    time.ts_int = static_cast<int32_t>(value);
    return time;
}

Engine::Task<int32_t> HalvaneServerManager::GetServerTime() {
    const std::string& base = HalvaneConfig::settings().backendBaseUrl;
    if (base.empty()) co_return -1;

    Engine::WebRequestOptions options = HalvaneRemoteConfig::RequestOptions();
    // The connect limit can only get shorter: 10 seconds becomes 3, while 2 stays 2. The total
    // limit and the body cap are replaced outright.
    options.connectTimeoutSeconds = std::min(options.connectTimeoutSeconds, ProbeTimeoutSeconds);
    options.totalTimeoutSeconds = ProbeTimeoutSeconds;
    options.maxBodyBytes = MaxInfoBodyBytes;
    Engine::WebRequest::Headers headers{{"Authorization", "Bearer " + HalvaneManager::appToken}};
    const Engine::WebResponse response = co_await Engine::WebRequest::Get(base + "/info", std::move(headers), options);
    // Other success codes, such as 204, count as failure too.
    if (!response.ok || response.status != 200) co_return -1;
    try {
        co_return ParseServerTime(response.body).ts_int;
    } catch (const std::exception& e) {
        Engine::Log::Error("ServerTime", std::string("Error parsing server response: ") + e.what());
    }
    co_return -1;
}

}  // namespace HalvaneSpace
