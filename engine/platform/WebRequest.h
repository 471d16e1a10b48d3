#pragma once

#include "engine/time/Task.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// Per-request settings. The checks of the peer are not among them: certificate and host name
// verification are always on, and only https is spoken, redirects included.
struct WebRequestOptions {
    // PEM file of the only trusted anchors (a test CA); empty means the system's store.
    std::string trustedCaFile;
    float connectTimeoutSeconds = 10.0f;
    float totalTimeoutSeconds = 30.0f;
    // The body may not exceed this; a longer one fails the transfer with "body exceeds N bytes".
    int64_t maxBodyBytes = 4 * 1024 * 1024;
};

struct WebResponse {
    // A completed transfer with an HTTP 2xx status.
    bool ok = false;
    // The final HTTP status (after redirects); 0 when no answer came.
    int32_t status = 0;
    // The received body of a completed transfer (any status); empty when the transfer failed.
    std::string body;
    // Empty when ok; else the transport's message ("Connection timed out after ..."), "HTTP <status>"
    // or "body exceeds N bytes".
    std::string error;
};

// HTTPS GET requests. Transfers share one multi handle per world, advanced once per frame from the
// frame loop (after Update, before routines resume), and the awaiting chain resumes on the main thread
// in the Routines slot of the frame the transfer ended in. With WorkerSettings::resumeInNextFrame (headless
// runs), the first poll after a transfer starts waits for it to end, within its timeouts, so a run
// resumes in the same frame every time: the frame after the request.
//
// Fixed rules: https only (also for redirects); peer and host verification on; at most 5 redirects,
// credentials and the "Authorization" header never sent to another host; connect and total timeouts;
// the body cap, also announced to the transport when the size is known; no signals, no verbose output.
class WebRequest {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    // Needs a current world. Never throws for transport or HTTP failures: they come back in the
    // response. If the world goes first, the transfer is dropped and the task never ends.
    static Task<WebResponse> Get(std::string url, Headers headers = {}, WebRequestOptions options = {});

    // scheme://host[:port]/path of a URL, without user info, query or fragment: the only form in which
    // a URL may be logged. Text that is not an absolute URL gives "<invalid url>".
    static std::string RedactUrl(std::string_view url);

    // Transfers running in the current world.
    static size_t ActiveCount();
};

}  // namespace Engine
