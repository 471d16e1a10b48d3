/*
 * Keeps the ad-quality state in one process-wide State and answers questions from it at once.
 * Initialize and the two Inject methods queue lambdas with SdkCallbacks; these run later, update
 * the state where there is something to update, and then call the game's handler if one is set. A
 * handler told of a block therefore already sees it through IsAdBlocked.
 */
#include "engine/platform/AdQuality.h"

#include "engine/platform/NativeBridge.h"
#include "engine/platform/SdkCallbacks.h"
#include "engine/time/Time.h"

#include <set>

namespace Engine {

namespace {

struct State {
    AdQuality::Handlers handlers;
    bool started = false;
    bool initialized = false;
    std::set<std::string> blocked;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

AdQuality::Handlers& AdQuality::handlers() { return S().handlers; }

void AdQuality::Initialize(const std::string& apiKey, int32_t interstitialTimeLimit) {
    NativeBridge::RecordSdkCall(Sdk, "Initialize", {NativeArg::Secret(apiKey), NativeArg(interstitialTimeLimit)});
    // A repeated Initialize is still recorded but queues no second completion; Reset makes the
    // next one count again.
    if (S().started) return;
    S().started = true;
    const auto& settings = NativeBridge::settings().adQuality;
    // Copied at the call, so settings changed during the wait do not alter the answer.
    const std::string error = settings.initError.value_or("");
    SdkCallbacks::Post("AdQuality.OnInitializationComplete",
                       Time::realtimeSinceStartupAsDouble() + settings.initSeconds, [error] {
                           S().initialized = true;
                           if (S().handlers.initializationComplete) S().handlers.initializationComplete(error);
                       });
}

bool AdQuality::IsInitialized() { return S().initialized; }

void AdQuality::Watch(const std::string& unit, const std::string& format, const std::string& position) {
    NativeBridge::RecordSdkCall(Sdk, "Watch", {NativeArg(unit), NativeArg(format), NativeArg(position)});
}

void AdQuality::InjectBlocked(const Incident& incident) {
    SdkCallbacks::PostNow("AdQuality.OnAdBlocked", [incident] {
        S().blocked.insert(incident.adUnitId);
        if (S().handlers.adBlocked) S().handlers.adBlocked(incident);
    });
}

void AdQuality::InjectAnalyzed(const Incident& incident) {
    SdkCallbacks::PostNow("AdQuality.OnAdAnalyzed", [incident] {
        if (S().handlers.adAnalyzed) S().handlers.adAnalyzed(incident);
    });
}

bool AdQuality::IsAdBlocked(const std::string& unit) { return S().blocked.count(unit) > 0; }

// Takes effect at once and tells no handler, unlike InjectBlocked.
void AdQuality::SetBlocked(const std::string& unit, bool blocked) {
    if (blocked) S().blocked.insert(unit);
    else S().blocked.erase(unit);
}

// A fresh State also drops the handlers, which must then be set again.
void AdQuality::Reset() { S() = State{}; }

}  // namespace Engine
