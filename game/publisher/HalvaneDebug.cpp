/*
 * Gathers exception log entries and sends them as events in batches. On the main thread
 * LogCallback passes an entry straight to Handle; other threads only append to a queue that
 * ProcessQueued empties. Handle works on the list, the timestamp and the handling flag without a
 * lock, so ProcessQueued must be called on the main thread.
 */
#include "game/publisher/HalvaneDebug.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/publisher/Halvane.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace HalvaneSpace {

float HalvaneDebug::_lastEventTimestamp = 0.0f;
std::vector<HalvaneDebug::HalvaneExceptionRecord> HalvaneDebug::_exceptionList;

namespace {

// Static initialisation runs on the thread that runs the frames.
const std::thread::id MainThread = std::this_thread::get_id();

// Protects only the queue below.
std::mutex queueMutex;
std::vector<std::pair<std::string, std::string>> queued;

// A send that fails logs; whatever that log brings back must not start another batch.
bool handling = false;

}  // namespace

// Log text may hold invalid UTF-8, and MakeRecord can cut a character in half. The replace handler
// substitutes such bytes, where the default one would throw.
std::string HalvaneDebug::HalvaneExceptionRecord::ToJson() const {
    nlohmann::ordered_json j;
    j["scene"] = scene;
    j["exception"] = exception;
    j["stackTrace"] = stackTrace;
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Shortens the stack trace first, then the condition, never the scene. With a limit of 100, a
// scene of 10 and a condition of 60 leave 30 for the trace; a condition of 95 is cut to 90 and the
// trace dropped.
HalvaneDebug::HalvaneExceptionRecord HalvaneDebug::MakeRecord(std::string scene, std::string condition,
                                                              std::string stackTrace) {
    if (scene.size() + condition.size() + stackTrace.size() > MaxReportLength) {
        // Signed arithmetic, because a scene longer than the limit makes room negative, where
        // size_t would wrap to a huge value.
        const long long room = static_cast<long long>(MaxReportLength) - static_cast<long long>(scene.size());
        const long long left = room - static_cast<long long>(condition.size());
        if (left <= 0) {
            condition.resize(static_cast<size_t>(std::max(room, 0LL)));
            stackTrace.clear();
        } else {
            stackTrace.resize(std::min(stackTrace.size(), static_cast<size_t>(left)));
        }
    }
    return {std::move(scene), std::move(condition), std::move(stackTrace)};
}

void HalvaneDebug::LogCallback(const std::string& condition, const std::string& stackTrace, Engine::LogType type) {
    if (type != Engine::LogType::Exception) return;
    if (std::this_thread::get_id() != MainThread) {
        std::lock_guard lock(queueMutex);
        queued.emplace_back(condition, stackTrace);
        return;
    }
    Handle(condition, stackTrace);
}

void HalvaneDebug::ProcessQueued() {
    std::vector<std::pair<std::string, std::string>> taken;
    {
        // The lock covers only the swap, so other threads can keep queuing while the taken entries
        // are sent; theirs wait for the next call.
        std::lock_guard lock(queueMutex);
        taken.swap(queued);
    }
    for (const auto& [condition, stackTrace] : taken) Handle(condition, stackTrace);
}

void HalvaneDebug::Handle(const std::string& condition, const std::string& stackTrace) {
    if (handling) return;
    handling = true;
    Engine::World* world = Engine::World::CurrentOrNull();
    HalvaneExceptionRecord record =
        MakeRecord(world ? world->scenes().activeSceneName() : std::string(), condition, stackTrace);
    // Duplicates are judged on the whole record, so the same exception in another scene counts as
    // new. Once a batch is taken, a repeat is listed again.
    if (std::find(_exceptionList.begin(), _exceptionList.end(), record) == _exceptionList.end())
        _exceptionList.push_back(std::move(record));

    const float now = Engine::Time::realtimeSinceStartup();
    // Checked only when an exception arrives; no timer runs here. If BatchSeconds were 10, reports
    // at 4 s and 12 s would both leave at 12 s.
    if (now - _lastEventTimestamp > BatchSeconds) {
        _lastEventTimestamp = now;
        // Taken first: a report logged while sending joins the next batch, never this loop.
        std::vector<HalvaneExceptionRecord> batch;
        batch.swap(_exceptionList);
        for (const HalvaneExceptionRecord& r : batch) {
            // Caught per record, so one failed send does not hold back the rest; the failed record
            // is not put back.
            try {
                Halvane::SendEvent(EventName, r.ToJson());
            } catch (const std::exception& e) {
                Engine::Log::Error("HalvaneDebug", std::string("Exception report not sent: ") + e.what());
            }
        }
    }
    handling = false;
}

void HalvaneDebug::ResetForTests() {
    _lastEventTimestamp = 0.0f;
    _exceptionList.clear();
    std::lock_guard lock(queueMutex);
    queued.clear();
    handling = false;
}

}  // namespace HalvaneSpace
