/*
 * Runs HTTPS GET requests as coroutines on top of curl's non-blocking multi interface. Get asks
 * the current world's WebTransfers service to start a transfer, then waits until its done flag is
 * set. In the Update slot, Poll drives the active transfers, and Finish turns an ended one into a
 * WebResponse and frees its curl handles. The waiting coroutine and the active map share ownership
 * of the Transfer, so either may let go first. RedactUrl stands apart and works on text alone.
 */
#include "engine/platform/WebRequest.h"

#include "engine/scene/World.h"
#include "engine/time/Awaitables.h"
#include "engine/time/RunOnWorker.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

namespace Engine {

namespace {

// The state of one request. curl holds raw pointers to this object, its error buffer and its
// header list, so it must stay at one address while the easy handle lives; hence no copying.
struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    int64_t maxBody = 0;
    bool overflow = false;
    char errorText[CURL_ERROR_SIZE] = {};
    bool done = false;
    WebResponse response;

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() { Release(); }
    // Clears both pointers, so a second call, such as the destructor's after Finish, does nothing.
    void Release() {
        if (headers) curl_slist_free_all(headers);
        if (easy) curl_easy_cleanup(easy);
        headers = nullptr;
        easy = nullptr;
    }
    void Fail(std::string error) {
        response = WebResponse{};
        response.error = std::move(error);
        done = true;
    }
};

std::string BodyCapError(int64_t maxBody) { return "body exceeds " + std::to_string(maxBody) + " bytes"; }

// Enforces the cap whether or not the size was announced.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t n = size * count;
    const int64_t cap = std::max<int64_t>(0, transfer->maxBody);
    const int64_t room = cap - static_cast<int64_t>(transfer->body.size());
    // With a cap of 1000 and 900 bytes held, a chunk of 100 fits and one of 101 sets overflow. The
    // flag lets Finish tell this abort from other write errors.
    if (n > static_cast<uint64_t>(std::max<int64_t>(0, room))) {
        transfer->overflow = true;
        return 0;  // aborts the transfer
    }
    transfer->body.append(data, n);
    return n;
}

long Milliseconds(float seconds) {
    // 0 would mean "no limit" to the transport; every transfer has one.
    double ms = std::ceil(static_cast<double>(seconds) * 1000.0);
    // 0.0004 seconds was rounded up to 1 ms above, and the upper bound of 86400000 ms, one day,
    // fits a 32-bit long.
    return static_cast<long>(std::clamp(ms, 1.0, 24.0 * 3600.0 * 1000.0));
}

// The world's transfers on one multi handle, advanced from the Update slot.
class WebTransfers {
public:
    explicit WebTransfers(World& world) : _world(world) {
        static std::once_flag once;
        // curl's global setup runs once per process, however many worlds come and go.
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        _multi = curl_multi_init();
        _hook = _world.AddHook(FrameSlot::Update, [this] { Poll(); });
    }
    ~WebTransfers() {
        _world.RemoveHook(_hook);
        // Each easy handle must leave the multi handle before it is cleaned up, and the multi
        // handle goes last. A coroutine may still hold a Transfer after this, so its curl handles
        // are released here and not left to its destructor.
        for (auto& [easy, transfer] : _active) {
            curl_multi_remove_handle(_multi, easy);
            transfer->Release();
        }
        _active.clear();
        if (_multi) curl_multi_cleanup(_multi);
    }
    WebTransfers(const WebTransfers&) = delete;
    WebTransfers& operator=(const WebTransfers&) = delete;

    // Returns a transfer in every case; when setup fails it is already done, with the error set,
    // and never enters _active.
    std::shared_ptr<Transfer> Start(const std::string& url, const WebRequest::Headers& headers,
                                    const WebRequestOptions& options) {
        auto transfer = std::make_shared<Transfer>();
        transfer->maxBody = options.maxBodyBytes;
        transfer->easy = _multi ? curl_easy_init() : nullptr;
        if (!transfer->easy) {
            transfer->Fail("cannot start a transfer");
            return transfer;
        }
        for (const auto& [name, value] : headers) {
            std::string line = name + ": " + value;
            curl_slist* grown = curl_slist_append(transfer->headers, line.c_str());
            // On failure curl_slist_append returns null and leaves the old list intact, so the old
            // pointer is kept for Release to free.
            if (!grown) {
                transfer->Release();
                transfer->Fail("cannot start a transfer");
                return transfer;
            }
            transfer->headers = grown;
        }
        CURL* e = transfer->easy;
        CURLcode code = CURLE_OK;
        // Keeps the first failing code and skips the options after it, so one check at the end
        // covers them all.
        auto set = [&](CURLoption option, auto value) {
            if (code == CURLE_OK) code = curl_easy_setopt(e, option, value);
        };
        set(CURLOPT_URL, url.c_str());
        set(CURLOPT_HTTPGET, 1L);
        set(CURLOPT_PROTOCOLS_STR, "https");
        set(CURLOPT_REDIR_PROTOCOLS_STR, "https");
        set(CURLOPT_SSL_VERIFYPEER, 1L);
        set(CURLOPT_SSL_VERIFYHOST, 2L);
        if (!options.trustedCaFile.empty()) {
            // Only these anchors: the compiled-in folder of system certificates is dropped too.
            set(CURLOPT_CAINFO, options.trustedCaFile.c_str());
            set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
        }
        set(CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(options.connectTimeoutSeconds));
        set(CURLOPT_TIMEOUT_MS, Milliseconds(options.totalTimeoutSeconds));
        set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(std::max<int64_t>(0, options.maxBodyBytes)));
        set(CURLOPT_FOLLOWLOCATION, 1L);
        set(CURLOPT_MAXREDIRS, 5L);
        set(CURLOPT_UNRESTRICTED_AUTH, 0L);
        set(CURLOPT_VERBOSE, 0L);
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_HTTPHEADER, transfer->headers);
        set(CURLOPT_WRITEFUNCTION, &WriteBody);
        set(CURLOPT_WRITEDATA, static_cast<void*>(transfer.get()));
        set(CURLOPT_ERRORBUFFER, transfer->errorText);
        if (code != CURLE_OK) {
            transfer->Release();
            transfer->Fail(curl_easy_strerror(code));
            return transfer;
        }
        if (CURLMcode mc = curl_multi_add_handle(_multi, e); mc != CURLM_OK) {
            transfer->Release();
            transfer->Fail(curl_multi_strerror(mc));
            return transfer;
        }
        _active[e] = transfer;
        return transfer;
    }

    size_t active() const { return _active.size(); }

private:
    void Poll() {
        if (_active.empty()) return;
        // With this flag set, one Poll blocks until every active transfer has ended, waiting up to
        // 100 ms for socket activity per round. Otherwise it makes a single pass per call.
        const bool waitForEnd = WorkerSettings::resumeInNextFrame;
        for (;;) {
            int running = 0;
            CURLMcode mc = curl_multi_perform(_multi, &running);
            // Runs before mc is tested, so transfers that did end keep their own result and only
            // the rest are failed.
            Collect();
            if (mc != CURLM_OK) {
                FailAll(curl_multi_strerror(mc));
                return;
            }
            if (!waitForEnd || _active.empty()) return;
            // Bounded: every transfer has its total timeout.
            curl_multi_poll(_multi, nullptr, 0, 100, nullptr);
        }
    }

    void Collect() {
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(_multi, &left)) {
            // Finish removes the handle from the multi handle, which invalidates msg, so the two
            // fields are passed by value.
            if (msg->msg == CURLMSG_DONE) Finish(msg->easy_handle, msg->data.result);
        }
    }

    void Finish(CURL* easy, CURLcode result) {
        auto it = _active.find(easy);
        if (it == _active.end()) return;
        std::shared_ptr<Transfer> t = it->second;
        _active.erase(it);
        curl_multi_remove_handle(_multi, easy);
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        WebResponse& r = t->response;
        r.status = static_cast<int32_t>(status);
        // The body is kept whatever the status: a 404 gives ok false, the error "HTTP 404" and the
        // body sent with it.
        if (result == CURLE_OK) {
            r.body = std::move(t->body);
            r.ok = status >= 200 && status < 300;
            if (!r.ok) r.error = "HTTP " + std::to_string(status);
        } else if (t->overflow || result == CURLE_FILESIZE_EXCEEDED) {
            // The cap is hit in two ways: curl refuses an announced size, or WriteBody stops a
            // body that grows past it.
            r.error = BodyCapError(t->maxBody);
        } else {
            r.error = t->errorText[0] ? std::string(t->errorText) : std::string(curl_easy_strerror(result));
        }
        t->body.clear();
        t->Release();
        // Set last, since the waiting coroutine takes the response once this is true.
        t->done = true;
    }

    void FailAll(const std::string& error) {
        for (auto& [easy, transfer] : _active) {
            curl_multi_remove_handle(_multi, easy);
            transfer->Release();
            transfer->Fail(error);
        }
        _active.clear();
    }

    World& _world;
    int _hook = 0;
    CURLM* _multi = nullptr;
    std::map<CURL*, std::shared_ptr<Transfer>> _active;
};

}  // namespace

Task<WebResponse> WebRequest::Get(std::string url, Headers headers, WebRequestOptions options) {
    std::shared_ptr<Transfer> transfer = World::Current().GetOrAddService<WebTransfers>().Start(url, headers, options);
    if (!transfer->done) {
        WaitUntil ended([transfer] { return transfer->done; });
        co_await ended;
    }
    co_return transfer->response;
}

std::string WebRequest::RedactUrl(std::string_view url) {
    const std::string invalid = "<invalid url>";
    const size_t sep = url.find("://");
    if (sep == std::string_view::npos || sep == 0) return invalid;
    const std::string_view scheme = url.substr(0, sep);
    for (size_t i = 0; i < scheme.size(); ++i) {
        const char c = scheme[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!(letter || (i > 0 && other))) return invalid;
    }
    const std::string_view rest = url.substr(sep + 3);
    const size_t authorityEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authorityEnd);
    // The last @ counts, so u:p@q@h leaves h and no part of the user info.
    if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
    if (authority.empty()) return invalid;
    std::string_view path = "/";
    if (authorityEnd != std::string_view::npos && rest[authorityEnd] == '/') {
        const size_t pathEnd = rest.find_first_of("?#", authorityEnd);
        path = rest.substr(authorityEnd, pathEnd == std::string_view::npos ? std::string_view::npos
                                                                             : pathEnd - authorityEnd);
    }
    return std::string(scheme) + "://" + std::string(authority) + std::string(path);
}

size_t WebRequest::ActiveCount() {
    World* world = World::CurrentOrNull();
    if (!world) return 0;
    auto* transfers = world->FindService<WebTransfers>();
    return transfers ? transfers->active() : 0;
}

}  // namespace Engine
