/*
 * Plays the backend with up to three httplib servers, each with its own accept thread and locked
 * list of requests: the main HTTPS one, a plain HTTP one and an HTTPS redirect target. The helpers
 * a mode needs start before the main server, because its answers are built from their ports. Route
 * handlers run on server threads and read the options, which are set before a server starts and
 * not changed afterwards. Stalled handlers wait on one shared condition variable, which the final
 * stop signals before it joins the threads. A separate part finds or makes the certificate folder.
 */
#include "tests/support/BackendDouble.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>

#ifndef BONEHOLD_MAKE_TEST_CERTS
#define BONEHOLD_MAKE_TEST_CERTS "tests/support/make-test-certs"
#endif

namespace TestSupport {

namespace {

// The sizes must match before std::equal runs, as it reads as many characters from b as a has. The
// casts keep tolower defined for bytes above 127, which are negative where char is signed.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

RecordedRequest Record(const httplib::Request& req) {
    RecordedRequest r;
    r.method = req.method;
    r.path = req.path;
    // The pairs are cut from the raw target because httplib's own parameter map is decoded and
    // sorted by key. "/x?a=1&b&c=" gives ("a", "1"), ("b", "") and ("c", "").
    const auto mark = req.target.find('?');
    if (mark != std::string::npos) {
        std::string_view query(req.target);
        query.remove_prefix(mark + 1);
        while (!query.empty()) {
            const size_t amp = query.find('&');
            std::string_view pair = query.substr(0, amp);
            const size_t eq = pair.find('=');
            r.query.emplace_back(std::string(pair.substr(0, eq)),
                                 eq == std::string_view::npos ? std::string() : std::string(pair.substr(eq + 1)));
            // A trailing '&' leaves nothing to read and adds no pair, while "a&&b" records an
            // empty pair between the two.
            if (amp == std::string_view::npos) break;
            query.remove_prefix(amp + 1);
        }
    }
    for (const auto& [name, value] : req.headers) r.headers.emplace_back(name, value);
    return r;
}

// The port and the requests outlive Stop, so they can be read once the server is gone and a later
// Listen can take the same port. The mutex guards only the requests.
struct Listener {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    std::vector<RecordedRequest> requests;

    void Listen(const char* what) {
        // An SSLServer is invalid when its certificate or key could not be loaded, so a wrong
        // certificate folder fails here and not at the first connection.
        if (!server->is_valid()) throw std::runtime_error(std::string("backend double: cannot set up the ") + what);
        // One request per connection: a client's idle kept-alive connection would hold up stopping.
        server->set_keep_alive_max_count(1);
        // Runs before routing, so requests that end in 401 or match no route are recorded too;
        // Unhandled lets routing go on. The lock is needed because httplib handles connections on
        // a pool of threads.
        server->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
            std::lock_guard lock(mutex);
            requests.push_back(Record(req));
            return httplib::Server::HandlerResponse::Unhandled;
        });
        // The port is 0 on the first call, so the system picks a free one. A restart finds the
        // earlier number here and must get exactly that one, because clients already hold it in
        // their base URL.
        port = port > 0 ? (server->bind_to_port("127.0.0.1", port) ? port : -1) : server->bind_to_any_port("127.0.0.1");
        if (port <= 0) throw std::runtime_error(std::string("backend double: cannot bind the ") + what);
        // The thread uses a raw pointer, which stays valid because Stop joins the thread before it
        // destroys the server.
        thread = std::thread([s = server.get()] { s->listen_after_bind(); });
        // A stop before the accept loop runs would be missed and leave the thread waiting for ever.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!server->is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        // The thread already exists at this throw, so Stop must still be called: destroying a
        // joinable std::thread ends the process.
        if (!server->is_running()) throw std::runtime_error(std::string("backend double: the ") + what + " did not start");
    }
    // Does nothing without a server, so it may be called twice or on a listener the mode never
    // started. The join comes after stop(), which is what makes the accept loop return.
    void Stop() {
        if (!server) return;
        server->stop();
        if (thread.joinable()) thread.join();
        server.reset();
    }
    std::vector<RecordedRequest> Snapshot() const {
        // The copy is made under the lock, so a caller can walk through it while requests still
        // arrive.
        std::lock_guard lock(mutex);
        return requests;
    }
};

}  // namespace

bool RecordedRequest::HasHeader(std::string_view name) const {
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return SameName(h.first, name); });
}

// An absent header and an empty one both give an empty string; HasHeader tells them apart.
std::string RecordedRequest::Header(std::string_view name) const {
    for (const auto& [n, v] : headers) {
        if (SameName(n, name)) return v;
    }
    return {};
}

std::optional<BackendDouble::Mode> BackendDouble::ParseMode(std::string_view name) {
    static const std::pair<const char*, Mode> names[] = {
        {"normal", Mode::Normal},       {"500", Mode::Http500},           {"stall", Mode::Stall},
        {"html200", Mode::Html200},     {"httpUrl", Mode::HttpUrl},       {"untrusted", Mode::Untrusted},
        {"oversized", Mode::Oversized}, {"missingSection", Mode::MissingSection},
        {"redirect", Mode::Redirect},   {"redirectHttp", Mode::RedirectHttp},
        {"down", Mode::Down},           {"info-stall", Mode::InfoStall},  {"info-500", Mode::Info500},
        {"info-garbage", Mode::InfoGarbage}};
    // The comparison is exact, so "Stall" or an empty name yields nullopt.
    for (const auto& [n, mode] : names) {
        if (name == n) return mode;
    }
    return std::nullopt;
}

struct BackendDouble::Impl {
    Options options;
    Listener main, plain, redirect;
    std::mutex stopMutex;
    std::condition_variable stopSignal;
    // Guarded by stopMutex and not reset once true, so a stall that begins after the stop ends at
    // once.
    bool stopping = false;

    std::string Path(const std::string& file) const { return (std::filesystem::path(options.certsDir) / file).string(); }

    bool Authorized(const httplib::Request& req) const {
        const std::string value = req.get_header_value("Authorization");
        // "Bearer " is 7 characters long, so "Bearer x" passes and a bare "Bearer " does not.
        // rfind from position 0 tests only the start of the value.
        if (options.token.empty()) return value.size() > 7 && value.rfind("Bearer ", 0) == 0;
        return value == "Bearer " + options.token;
    }

    // Built for each request, since the ports are known only once the listeners are bound. In
    // Redirect mode it still names the main server, so a client that follows the redirect comes
    // back there for the document.
    std::string DocumentUrl() const {
        if (options.mode == Mode::HttpUrl)
            return "http://127.0.0.1:" + std::to_string(plain.port) + "/doc/" + options.documentName;
        return "https://127.0.0.1:" + std::to_string(main.port) + "/doc/" + options.documentName;
    }

    void Send(httplib::Response& res, std::string body, const char* type) const {
        if (!options.chunked) {
            res.set_content(body, type);
            return;
        }
        // httplib calls the provider after the handler has returned, so the lambda shares
        // ownership of the body. Each call gets the offset reached so far: 20000 bytes go out as
        // 16384, then 3616, and the third call ends the stream.
        auto shared = std::make_shared<std::string>(std::move(body));
        res.set_chunked_content_provider(type, [shared](size_t offset, httplib::DataSink& sink) {
            if (offset < shared->size()) {
                sink.write(shared->data() + offset, std::min<size_t>(16384, shared->size() - offset));
            } else {
                sink.done();
            }
            return true;
        });
    }

    void FirstAnswer(const httplib::Request& req, httplib::Response& res, bool checkAuth) {
        // The check comes before the stall, so an unauthorized request gets its 401 at once even
        // in Stall mode.
        if (checkAuth && !Authorized(req)) {
            res.status = 401;
            res.set_content("unauthorized", "text/plain");
            return;
        }
        if (options.mode == Mode::Stall) {
            std::unique_lock lock(stopMutex);
            // Waiting on the condition and not sleeping lets Stop cut the delay short. The
            // predicate also covers a stop signalled before the wait began, and the mutex is
            // released meanwhile, so several requests can stall together.
            stopSignal.wait_for(lock, std::chrono::milliseconds(options.stallMilliseconds), [this] { return stopping; });
        }
        // An array or a string would make the assignment of "url" throw, so anything but an object
        // is replaced by an empty one. A "url" already in firstAnswer is overwritten.
        nlohmann::json answer = options.firstAnswer.is_object() ? options.firstAnswer : nlohmann::json::object();
        answer["url"] = DocumentUrl();
        Send(res, answer.dump(), "application/json");
    }

    void Document(const httplib::Request& req, httplib::Response& res) {
        if (req.matches[1] != options.documentName) {
            res.status = 404;
            return;
        }
        switch (options.mode) {
            case Mode::Html200:
                return Send(res, "<html><body><h1>Service temporarily unavailable</h1></body></html>", "text/html");
            case Mode::Oversized:
                // One byte past the limit: the default of 4194304 gives 4194305 spaces.
                return Send(res, std::string(static_cast<size_t>(options.maxBodyBytes) + 1, ' '), "application/json");
            case Mode::MissingSection: {
                // Parsing without exceptions turns invalid text into a discarded value, which is
                // not an object, so such a document goes out unchanged. An object is written anew
                // by dump(), so its spacing and key order may differ from the original text.
                nlohmann::json doc = nlohmann::json::parse(options.document, nullptr, false);
                if (doc.is_object()) {
                    doc.erase("internals");
                    return Send(res, doc.dump(), "application/json");
                }
                break;
            }
            default: break;
        }
        Send(res, options.document, "application/json");
    }

    void Info(const httplib::Request& req, httplib::Response& res) {
        if (!Authorized(req)) {
            res.status = 401;
            res.set_content("unauthorized", "text/plain");
            return;
        }
        switch (options.mode) {
            case Mode::Info500:
                res.status = 500;
                return res.set_content("Internal Server Error", "text/plain");
            case Mode::InfoGarbage: return res.set_content("<html><body>maintenance</body></html>", "text/html");
            case Mode::InfoStall: {
                std::unique_lock lock(stopMutex);
                stopSignal.wait_for(lock, std::chrono::milliseconds(options.stallMilliseconds), [this] { return stopping; });
                break;
            }
            default: break;
        }
        // Read after any stall, so the clock shows the time of the answer and not of the request.
        // An infoTime of 0 counts as a set value.
        const int64_t now = options.infoTime >= 0 ? options.infoTime : static_cast<int64_t>(std::time(nullptr));
        Send(res, nlohmann::json{{"ts_int", now}}.dump(), "application/json");
    }

    // Builds a fresh server with its routes on every call, because Listener::Stop destroys the old
    // one; SetReachable relies on this to reopen the main server.
    void StartMain() {
        const bool untrusted = options.mode == Mode::Untrusted;
        const std::string cert = Path(untrusted ? "untrusted-server.pem" : "server.pem");
        const std::string key = Path(untrusted ? "untrusted-server.key" : "server.key");
        const char* firstRoute = R"(/configs/version/([^/]+)/([^/]+))";
        main.server = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
        main.server->Get(firstRoute, [this](const httplib::Request& req, httplib::Response& res) {
            // The 500 and both redirects are answered without looking at the bearer; the other
            // modes go through FirstAnswer, which checks it.
            if (options.mode == Mode::Http500) {
                res.status = 500;
                res.set_content("Internal Server Error", "text/plain");
            } else if (options.mode == Mode::Redirect) {
                // The host name changes as well as the port, so the client is sent to a different
                // host. req.target carries the query along unchanged.
                res.set_redirect("https://localhost:" + std::to_string(redirect.port) + req.target, 302);
            } else if (options.mode == Mode::RedirectHttp) {
                res.set_redirect("http://127.0.0.1:" + std::to_string(plain.port) + req.target, 302);
            } else {
                FirstAnswer(req, res, true);
            }
        });
        main.server->Get(R"(/doc/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            Document(req, res);
        });
        main.server->Get("/info", [this](const httplib::Request& req, httplib::Response& res) { Info(req, res); });
        main.Listen("server");
    }

    void Start() {
        const bool untrusted = options.mode == Mode::Untrusted;
        const std::string cert = Path(untrusted ? "untrusted-server.pem" : "server.pem");
        const std::string key = Path(untrusted ? "untrusted-server.key" : "server.key");
        const char* firstRoute = R"(/configs/version/([^/]+)/([^/]+))";

        if (options.mode == Mode::HttpUrl || options.mode == Mode::RedirectHttp) {
            plain.server = std::make_unique<httplib::Server>();
            // Matches every GET path, so the document is served both for a /doc/ url and for a
            // redirected first route.
            plain.server->Get(R"(.*)", [this](const httplib::Request&, httplib::Response& res) {
                res.set_content(options.document, "application/json");
            });
            plain.Listen("plain listener");
        }
        if (options.mode == Mode::Redirect) {
            redirect.server = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
            redirect.server->Get(firstRoute, [this](const httplib::Request& req, httplib::Response& res) {
                FirstAnswer(req, res, false);
            });
            redirect.server->Get(R"(/doc/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
                Document(req, res);
            });
            redirect.Listen("redirect server");
        }
        StartMain();
        // Started and then stopped so that main.port holds a real number, which baseUrl names and
        // SetReachable binds again.
        if (options.mode == Mode::Down) main.Stop();
    }

    // The signal must come first: each Listener::Stop joins a thread that would otherwise wait
    // until the stalled handlers run out their time. Setting the flag under the mutex keeps a
    // handler from testing it and then missing the notification.
    void Stop() {
        {
            std::lock_guard lock(stopMutex);
            stopping = true;
        }
        stopSignal.notify_all();
        main.Stop();
        redirect.Stop();
        plain.Stop();
    }
};

BackendDouble::BackendDouble(Options options) : _impl(std::make_unique<Impl>()) {
    _impl->options = std::move(options);
    try {
        _impl->Start();
    } catch (...) {
        // A constructor that throws gets no destructor call, so servers already running are
        // stopped here before their threads are destroyed.
        _impl->Stop();
        throw;
    }
}

BackendDouble::~BackendDouble() { _impl->Stop(); }

int BackendDouble::port() const { return _impl->main.port; }
int BackendDouble::plainPort() const { return _impl->plain.port; }
int BackendDouble::redirectPort() const { return _impl->redirect.port; }
std::string BackendDouble::baseUrl() const { return "https://127.0.0.1:" + std::to_string(port()); }
std::string BackendDouble::caFile() const { return _impl->Path("ca.pem"); }
void BackendDouble::SetReachable(bool reachable) {
    // The presence of the server object is the state, so asking for the present state changes
    // nothing. Only the main server is affected; the helpers keep running.
    if (reachable == static_cast<bool>(_impl->main.server)) return;
    if (reachable) {
        // Earlier requests stay recorded across the restart.
        auto kept = _impl->main.Snapshot();
        _impl->StartMain();
        std::lock_guard lock(_impl->main.mutex);
        _impl->main.requests.insert(_impl->main.requests.begin(), kept.begin(), kept.end());
    } else {
        _impl->main.Stop();
    }
}

std::vector<RecordedRequest> BackendDouble::Requests() const { return _impl->main.Snapshot(); }
std::vector<RecordedRequest> BackendDouble::PlainRequests() const { return _impl->plain.Snapshot(); }
std::vector<RecordedRequest> BackendDouble::RedirectRequests() const { return _impl->redirect.Snapshot(); }

namespace {
// Removes the process's own certificate folder at exit.
struct OwnCerts {
    std::string dir;
    ~OwnCerts() {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec, so no filesystem error is
        // thrown from a destructor at exit.
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
};
}  // namespace

std::string TestCertsDir() {
    static OwnCerts own;
    static const std::string dir = [] {
        // The folder from the environment counts only if it holds ca.pem; otherwise a new one is
        // made.
        if (const char* env = std::getenv("BONEHOLD_TEST_CERTS");
            env && *env && std::filesystem::exists(std::filesystem::path(env) / "ca.pem"))
            return std::string(env);
        std::string pattern = (std::filesystem::temp_directory_path() / "bonehold-certs-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so pattern holds the real folder name from
        // here on.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for test certificates");
        // Set before the script runs, so the folder is removed at exit even if the script fails.
        // It stays empty for a folder from the environment, which is therefore left alone.
        own.dir = pattern;
        const std::string command = std::string("'") + BONEHOLD_MAKE_TEST_CERTS + "' '" + pattern + "'";
        if (std::system(command.c_str()) != 0) throw std::runtime_error("make-test-certs failed");
        return pattern;
    }();
    return dir;
}

}  // namespace TestSupport
