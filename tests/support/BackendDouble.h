#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace TestSupport {

// One request as a server of the double saw it.
struct RecordedRequest {
    std::string method;
    std::string path;
    // Query pairs in arrival order, exactly as sent (still URL-escaped).
    std::vector<std::pair<std::string, std::string>> query;
    std::vector<std::pair<std::string, std::string>> headers;

    bool HasHeader(std::string_view name) const;  // names compared ignoring letter case
    std::string Header(std::string_view name) const;
};

// The publisher backend, played on 127.0.0.1 for tests: an HTTPS server on an ephemeral port and its
// own thread, recording every request.
//   GET /configs/version/<gameId>/<version>: 401 unless "Authorization" is "Bearer <token>" (any
//       non-empty bearer when token is empty); otherwise the first answer: firstAnswer plus
//       "url": "https://127.0.0.1:<port>/doc/<documentName>".
//   GET /doc/<documentName>: the document.
// Fault modes:
//   "500"            the first route answers 500;
//   "stall"          the first route answers only after stallMilliseconds (or when the double stops);
//   "html200"        the document route answers 200 with an HTML page;
//   "httpUrl"        the first answer's url is http://127.0.0.1:<plainPort>/doc/..., served by a plain
//                    listener that records what reaches it;
//   "untrusted"      the server presents a certificate of a CA that clients do not trust;
//   "oversized"      the document route answers maxBodyBytes + 1 bytes;
//   "missingSection" the served document lacks its "internals" member;
//   "redirect"       the first route answers 302 to the same path on https://localhost:<redirectPort>,
//                    a second server that records what reaches it and answers it without the
//                    bearer check;
//   "redirectHttp"   the first route answers 302 to http://127.0.0.1:<plainPort>/... (a downgrade).
//   GET /info: 401 unless authorized as above; otherwise {"ts_int": infoTime (the device clock when
//       negative)}. Its own modes:
//   "down"           the listener is closed (its port stays reserved for SetReachable);
//   "info-stall"     /info answers only after stallMilliseconds (or when the double stops);
//   "info-500"       /info answers 500;
//   "info-garbage"   /info answers 200 with a text that is not JSON.
// Certificates come from a folder made by tests/support/make-test-certs (TestCertsDir()).
class BackendDouble {
public:
    enum class Mode { Normal, Http500, Stall, Html200, HttpUrl, Untrusted, Oversized, MissingSection, Redirect,
                      RedirectHttp, Down, InfoStall, Info500, InfoGarbage };
    // "normal", "500", "stall", "html200", "httpUrl", "untrusted", "oversized", "missingSection",
    // "redirect", "redirectHttp", "down", "info-stall", "info-500", "info-garbage".
    static std::optional<Mode> ParseMode(std::string_view name);

    struct Options {
        std::string certsDir;
        std::string document = "{}";
        std::string documentName = "config.json";
        Mode mode = Mode::Normal;
        std::string token;
        int64_t maxBodyBytes = 4 * 1024 * 1024;
        int stallMilliseconds = 3000;
        // What /info reports; negative: the device clock.
        int64_t infoTime = -1;
        // Bodies sent chunked, without an announced length.
        bool chunked = false;
        nlohmann::json firstAnswer = {{"version", ""},   {"debug", false},  {"mediation_debugger", false},
                                      {"gdpr", false},   {"country", "us"}, {"country_code", "US"}};
    };

    // Listens before it returns; throws std::runtime_error when it cannot.
    explicit BackendDouble(Options options);
    ~BackendDouble();
    BackendDouble(const BackendDouble&) = delete;
    BackendDouble& operator=(const BackendDouble&) = delete;

    int port() const;
    // 0 unless the mode needs the listener.
    int plainPort() const;
    int redirectPort() const;
    // "https://127.0.0.1:<port>": what "backendBaseUrl" names.
    std::string baseUrl() const;
    // The CA that signs the trusted server certificate.
    std::string caFile() const;

    // Closes the listener (false) or opens it again on the same port (true); "down" starts closed.
    void SetReachable(bool reachable);

    std::vector<RecordedRequest> Requests() const;
    std::vector<RecordedRequest> PlainRequests() const;
    std::vector<RecordedRequest> RedirectRequests() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

// A folder holding the test certificates. Under CTest the fixture's folder (BONEHOLD_TEST_CERTS);
// otherwise made once per process in a temporary folder, removed at exit.
std::string TestCertsDir();

}  // namespace TestSupport
