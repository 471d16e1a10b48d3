#include "engine/platform/WebRequest.h"

#include "engine/time/RunOnWorker.h"
#include "tests/support/BackendDouble.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using Engine::WebRequest;
using Engine::WebRequestOptions;
using Engine::WebResponse;
using TestSupport::BackendDouble;
using Mode = TestSupport::BackendDouble::Mode;

namespace {

const std::string Token = "0b6f2c1e-7d3a-4e59-9c8b-2a1f6e4d3c7b";
const std::string Document = R"({"version": "1.2.3", "internals": {"banner_enabled": false}, "game_config": {}})";
const std::string FirstPath = "/configs/version/0123456789abcdef0123456789abcdef/0.1.0";

// A TCP port on 127.0.0.1 that takes connections into its backlog and never answers.
class SilentListener {
public:
    SilentListener() {
        _fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (_fd < 0 || bind(_fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(_fd, 4) != 0 ||
            getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            throw std::runtime_error("cannot listen");
        port = ntohs(address.sin_port);
    }
    ~SilentListener() { close(_fd); }
    int port = 0;

private:
    int _fd = -1;
};

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::WorkerSettings::resumeInNextFrame = true; }
    void TearDown() override { Engine::WorkerSettings::resumeInNextFrame = false; }

    static BackendDouble::Options Backend(Mode mode) {
        BackendDouble::Options o;
        o.certsDir = TestSupport::TestCertsDir();
        o.document = Document;
        o.token = Token;
        o.mode = mode;
        o.stallMilliseconds = 5000;
        return o;
    }
    // Short timeouts, so the failing rows end quickly.
    static WebRequestOptions Trusting(const BackendDouble& backend) {
        WebRequestOptions o;
        o.trustedCaFile = backend.caFile();
        o.connectTimeoutSeconds = 1.0f;
        o.totalTimeoutSeconds = 2.0f;
        return o;
    }
    static WebRequest::Headers Bearer() { return {{"Authorization", "Bearer " + Token}}; }

    // One request; headless, it has ended when the next frame's routines run.
    WebResponse Fetch(const std::string& url, WebRequest::Headers headers, WebRequestOptions options) {
        auto task = WebRequest::Get(url, std::move(headers), std::move(options));
        h.Step(1);
        EXPECT_TRUE(task.IsCompleted());
        EXPECT_EQ(WebRequest::ActiveCount(), 0u);
        return task.IsCompleted() ? task.Result() : WebResponse{};
    }

    TestSupport::HeadlessWorld h;
};

TEST_F(WebRequestTest, GetsBothAnswersAndTheBackendSeesPathQueryAndBearer) {
    BackendDouble backend(Backend(Mode::Normal));
    WebResponse first = Fetch(backend.baseUrl() + FirstPath + "?request_id=123456789&install_store=a%20b%26c&device_id=",
                              Bearer(), Trusting(backend));
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.error, "");
    auto answer = nlohmann::json::parse(first.body);
    EXPECT_EQ(answer["country"], "us");
    const std::string url = answer["url"];
    EXPECT_EQ(url, backend.baseUrl() + "/doc/config.json");

    WebResponse second = Fetch(url, {}, Trusting(backend));
    ASSERT_TRUE(second.ok) << second.error;
    EXPECT_EQ(second.body, Document);

    auto requests = backend.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, FirstPath);
    EXPECT_EQ(requests[0].query, (std::vector<std::pair<std::string, std::string>>{
                                     {"request_id", "123456789"}, {"install_store", "a%20b%26c"}, {"device_id", ""}}));
    EXPECT_EQ(requests[0].Header("authorization"), "Bearer " + Token);
    EXPECT_FALSE(requests[1].HasHeader("Authorization"));
}

TEST_F(WebRequestTest, AnHttpErrorKeepsItsStatusAndBody) {
    BackendDouble backend(Backend(Mode::Normal));
    WebResponse r = Fetch(backend.baseUrl() + FirstPath, {}, Trusting(backend));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 401);
    EXPECT_EQ(r.error, "HTTP 401");
    EXPECT_EQ(r.body, "unauthorized");
}

TEST_F(WebRequestTest, ABodyOfExactlyTheCapPasses) {
    BackendDouble backend(Backend(Mode::Normal));
    WebRequestOptions options = Trusting(backend);
    options.maxBodyBytes = static_cast<int64_t>(Document.size());
    WebResponse r = Fetch(backend.baseUrl() + "/doc/config.json", {}, options);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, Document);
}

// The two requests of a configuration fetch, the second to the first answer's url.
struct Outcome {
    WebResponse first;
    std::optional<WebResponse> second;
};

struct FaultRow {
    const char* name;
    Mode mode;
    bool chunked;
    std::function<void(const Outcome&, const BackendDouble&)> check;
};

class WebRequestFaultTest : public WebRequestTest, public ::testing::WithParamInterface<FaultRow> {};

TEST_P(WebRequestFaultTest, FailsTheWayTheRowSays) {
    BackendDouble::Options backendOptions = Backend(GetParam().mode);
    backendOptions.maxBodyBytes = 1000;
    backendOptions.chunked = GetParam().chunked;
    BackendDouble backend(backendOptions);
    WebRequestOptions options = Trusting(backend);
    options.maxBodyBytes = 1000;
    Outcome outcome;
    outcome.first = Fetch(backend.baseUrl() + FirstPath + "?request_id=1", Bearer(), options);
    if (outcome.first.ok) {
        const std::string url = nlohmann::json::parse(outcome.first.body).value("url", "");
        outcome.second = Fetch(url, {}, options);
    }
    GetParam().check(outcome, backend);
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
// The transport words its timeouts by phase ("Operation timed out ...", "SSL connection timeout").
bool IsTimeout(const std::string& error) { return Has(error, "timed out") || Has(error, "timeout"); }

const FaultRow faultRows[] = {
    {"ServerError", Mode::Http500, false,
     [](const Outcome& o, const BackendDouble&) {
         EXPECT_FALSE(o.first.ok);
         EXPECT_EQ(o.first.status, 500);
         EXPECT_EQ(o.first.error, "HTTP 500");
     }},
    {"StallEndsAtTheTotalTimeout", Mode::Stall, false,
     [](const Outcome& o, const BackendDouble& b) {
         EXPECT_FALSE(o.first.ok);
         EXPECT_TRUE(IsTimeout(o.first.error)) << o.first.error;
         EXPECT_EQ(o.first.body, "");
         EXPECT_EQ(b.Requests().size(), 1u);
     }},
    {"HtmlInsteadOfJsonIsStillATransferSuccess", Mode::Html200, false,
     [](const Outcome& o, const BackendDouble&) {
         ASSERT_TRUE(o.second);
         EXPECT_TRUE(o.second->ok);
         EXPECT_EQ(o.second->body.rfind("<html>", 0), 0u);
     }},
    {"PlainHttpUrlIsRefusedBeforeAnythingIsSent", Mode::HttpUrl, false,
     [](const Outcome& o, const BackendDouble& b) {
         ASSERT_TRUE(o.first.ok) << o.first.error;
         ASSERT_TRUE(o.second);
         EXPECT_FALSE(o.second->ok);
         EXPECT_TRUE(Has(o.second->error, "\"http\" not supported")) << o.second->error;
         EXPECT_NE(b.plainPort(), 0);
         EXPECT_TRUE(b.PlainRequests().empty());
     }},
    {"UntrustedCertificateIsRefused", Mode::Untrusted, false,
     [](const Outcome& o, const BackendDouble& b) {
         EXPECT_FALSE(o.first.ok);
         EXPECT_EQ(o.first.status, 0);
         EXPECT_TRUE(Has(o.first.error, "certificate")) << o.first.error;
         EXPECT_TRUE(b.Requests().empty());
     }},
    {"OversizedAnnouncedBodyIsCut", Mode::Oversized, false,
     [](const Outcome& o, const BackendDouble&) {
         ASSERT_TRUE(o.second);
         EXPECT_FALSE(o.second->ok);
         EXPECT_EQ(o.second->error, "body exceeds 1000 bytes");
         EXPECT_EQ(o.second->body, "");
     }},
    {"OversizedChunkedBodyIsCut", Mode::Oversized, true,
     [](const Outcome& o, const BackendDouble&) {
         ASSERT_TRUE(o.first.ok) << o.first.error;
         ASSERT_TRUE(o.second);
         EXPECT_FALSE(o.second->ok);
         EXPECT_EQ(o.second->error, "body exceeds 1000 bytes");
     }},
    {"MissingSectionIsServedWithoutIt", Mode::MissingSection, false,
     [](const Outcome& o, const BackendDouble&) {
         ASSERT_TRUE(o.second);
         ASSERT_TRUE(o.second->ok);
         auto doc = nlohmann::json::parse(o.second->body);
         EXPECT_FALSE(doc.contains("internals"));
         EXPECT_EQ(doc["version"], "1.2.3");
     }},
    {"RedirectToAnotherHostDropsTheBearer", Mode::Redirect, false,
     [](const Outcome& o, const BackendDouble& b) {
         ASSERT_TRUE(o.first.ok) << o.first.error;
         ASSERT_EQ(b.RedirectRequests().size(), 1u);
         EXPECT_EQ(b.RedirectRequests()[0].path, FirstPath);
         EXPECT_FALSE(b.RedirectRequests()[0].HasHeader("Authorization"));
         EXPECT_TRUE(b.Requests()[0].HasHeader("Authorization"));
     }},
    {"RedirectToPlainHttpIsRefused", Mode::RedirectHttp, false,
     [](const Outcome& o, const BackendDouble& b) {
         EXPECT_FALSE(o.first.ok);
         EXPECT_TRUE(Has(o.first.error, "\"http\" not supported")) << o.first.error;
         EXPECT_TRUE(b.PlainRequests().empty());
     }},
};
INSTANTIATE_TEST_SUITE_P(Table, WebRequestFaultTest, ::testing::ValuesIn(faultRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebRequestTest, AServerThatNeverAnswersTheHandshakeEndsAtTheConnectTimeout) {
    SilentListener silent;
    WebRequestOptions options;
    options.connectTimeoutSeconds = 1.0f;
    options.totalTimeoutSeconds = 2.0f;
    WebResponse r = Fetch("https://127.0.0.1:" + std::to_string(silent.port) + "/", {}, options);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(IsTimeout(r.error)) << r.error;
}

TEST_F(WebRequestTest, TheSystemStoreDoesNotTrustTheTestCa) {
    BackendDouble backend(Backend(Mode::Normal));
    WebRequestOptions options = Trusting(backend);
    options.trustedCaFile.clear();
    WebResponse r = Fetch(backend.baseUrl() + FirstPath, Bearer(), options);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(Has(r.error, "certificate")) << r.error;
    EXPECT_TRUE(backend.Requests().empty());
}

class WebRequestSchemeTest : public WebRequestTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(WebRequestSchemeTest, OnlyHttpsIsSpoken) {
    SilentListener silent;
    std::string url = GetParam();
    if (auto at = url.find("PORT"); at != std::string::npos) url.replace(at, 4, std::to_string(silent.port));
    WebResponse r = Fetch(url, {}, WebRequestOptions{});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.body, "");
    EXPECT_TRUE(Has(r.error, "not supported")) << r.error;
}

INSTANTIATE_TEST_SUITE_P(Table, WebRequestSchemeTest,
                         ::testing::Values("http://127.0.0.1:PORT/", "file:///etc/hostname", "ftp://127.0.0.1:PORT/",
                                           "gopher://127.0.0.1:PORT/"));

TEST_F(WebRequestTest, WithoutTheHeadlessSettingAPollNeverWaits) {
    BackendDouble backend(Backend(Mode::Stall));
    Engine::WorkerSettings::resumeInNextFrame = false;
    auto task = WebRequest::Get(backend.baseUrl() + FirstPath, Bearer(), Trusting(backend));
    h.Step(3);
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_EQ(WebRequest::ActiveCount(), 1u);
    // Headless again: the next poll waits for the end, here the total timeout.
    Engine::WorkerSettings::resumeInNextFrame = true;
    h.Step(1);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(IsTimeout(task.Result().error)) << task.Result().error;
}

TEST_F(WebRequestTest, AWorldThatEndsDuringATransferDropsIt) {
    BackendDouble backend(Backend(Mode::Stall));
    Engine::WorkerSettings::resumeInNextFrame = false;
    {
        TestSupport::HeadlessWorld short_lived;
        auto task = WebRequest::Get(backend.baseUrl() + FirstPath, Bearer(), Trusting(backend));
        short_lived.Step(2);
        EXPECT_EQ(WebRequest::ActiveCount(), 1u);
    }
    Engine::World::SetCurrent(&h.world);
    EXPECT_EQ(WebRequest::ActiveCount(), 0u);
}

struct RedactRow {
    const char* url;
    const char* redacted;
};

class RedactUrlTest : public ::testing::TestWithParam<RedactRow> {};

TEST_P(RedactUrlTest, KeepsSchemeHostPortAndPathOnly) {
    EXPECT_EQ(WebRequest::RedactUrl(GetParam().url), GetParam().redacted);
}

const RedactRow redactRows[] = {
    {"https://127.0.0.1:8443/configs/version/abc/0.1.0?request_id=1&device_id=d-1&device_idfa=x",
     "https://127.0.0.1:8443/configs/version/abc/0.1.0"},
    {"https://user:secret@host.example/path#frag", "https://host.example/path"},
    {"https://a@b@host.example/p", "https://host.example/p"},
    {"https://host.example?device_id=x", "https://host.example/"},
    {"https://host.example", "https://host.example/"},
    {"https://host.example#device_id", "https://host.example/"},
    {"https://host.example?q=a@b/c", "https://host.example/"},
    {"http://h/a/b/", "http://h/a/b/"},
    {"https://[::1]:443/x?y=1", "https://[::1]:443/x"},
    {"not a url?device_id=x", "<invalid url>"},
    {"", "<invalid url>"},
    {"://host/x", "<invalid url>"},
    {"1http://host/x", "<invalid url>"},
    {"https://", "<invalid url>"},
    {"https://user@/x?device_id=1", "<invalid url>"},
};
INSTANTIATE_TEST_SUITE_P(Table, RedactUrlTest, ::testing::ValuesIn(redactRows));

}  // namespace
