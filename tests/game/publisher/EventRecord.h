/*
 * Helpers that turn the native bridge's record of calls into lists the publisher tests can
 * compare. SentEvents picks out the analytics events and parses their envelopes, and SentNames and
 * SentNamed build on it. Each call reads the whole record again, so a result is a snapshot that
 * later frames do not change.
 */
#pragma once

#include "engine/platform/NativeBridge.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace PublisherTest {

// One analytics event as the native library received it.
struct SentEvent {
    int64_t frame = 0;
    std::string name;
    // Kept beside the parsed form for tests that compare the exact text.
    std::string envelopeText;
    nlohmann::ordered_json envelope;
    std::string fps;
    // Gives an empty text when the envelope has no context member.
    std::string context() const { return envelope.value("context", std::string()); }
};

inline std::vector<SentEvent> SentEvents() {
    std::vector<SentEvent> out;
    for (const Engine::NativeCall& call : Engine::NativeBridge::Calls()) {
        // Other native calls share the record; an event is a call of SendEvent with exactly three
        // arguments: name, envelope and frame-rate samples.
        if (call.kind != Engine::NativeCall::Kind::Call || call.member != "SendEvent" || call.args.size() != 3) continue;
        SentEvent e;
        e.frame = call.frame;
        e.name = call.args[0];
        e.envelopeText = call.args[1];
        // Throws on text that is not JSON, which fails the test that asked. The ordered type keeps
        // the members as they were sent.
        e.envelope = nlohmann::ordered_json::parse(call.args[1]);
        e.fps = call.args[2];
        out.push_back(std::move(e));
    }
    return out;
}

inline std::vector<std::string> SentNames() {
    std::vector<std::string> names;
    for (const SentEvent& e : SentEvents()) names.push_back(e.name);
    return names;
}

inline std::vector<SentEvent> SentNamed(const std::string& name) {
    std::vector<SentEvent> out;
    for (SentEvent& e : SentEvents())
        if (e.name == name) out.push_back(std::move(e));
    return out;
}

// Gives the position of the first match or -1. Check for -1 before comparing positions, since it
// is less than any real index.
inline int IndexOf(const std::vector<std::string>& names, const std::string& name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

// Calls of an SDK stand-in (class "AdMediation", "HeaderBidding", ...) as member(args).
inline std::vector<std::string> SdkCalls(const std::string& sdk) {
    std::vector<std::string> out;
    for (const Engine::NativeCall& call : Engine::NativeBridge::Calls()) {
        if (call.className != sdk) continue;
        std::string text = call.member + "(";
        for (size_t i = 0; i < call.args.size(); ++i) text += (i ? ", " : "") + call.args[i];
        out.push_back(text + ")");
    }
    return out;
}

}  // namespace PublisherTest
