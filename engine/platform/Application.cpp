/*
 * Holds the project identity, the two folders, the quit flag and the opened addresses in one
 * process-wide AppState. LoadProject reads the project file, has ParseProject check it and stores
 * the result only after the whole check passed. The string getters return references into that
 * state, so a later load, set or reset changes what a kept reference shows. OpenURL lets an
 * address through to the list only if IsWebAddress accepts it.
 */
#include "engine/platform/Application.h"

#include "engine/core/JsonNesting.h"
#include "engine/core/Log.h"
#include "engine/platform/SystemInfo.h"
#include "engine/platform/WebRequest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Engine {

namespace {

// The identity in force until LoadProject or SetProject replaces it; companyName stays empty.
ProjectInfo DefaultProject() {
    ProjectInfo info;
    info.productName = "Bonehold";
    info.identifier = "com.bonehold.game";
    info.version = "0.1.0";
    info.platform = "Android";
    info.bootScene = "Boot";
    return info;
}

struct AppState {
    ProjectInfo project = DefaultProject();
    std::string persistentDataPath;
    std::string dataPath;
    // Atomic, so one thread may ask to quit while another polls the flag. The other fields have no
    // such protection and need outside ordering between threads.
    std::atomic<bool> quitRequested{false};
    std::vector<std::string> openedUrls;
};

// Built on first use, so code that runs during static initialisation can already call in.
AppState& State() {
    static AppState state;
    return state;
}

// An http(s) address with a host, and no spaces or control characters that could split it.
bool IsWebAddress(const std::string& url) {
    std::string lower(url.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    size_t rest = 0;
    if (lower.rfind("https://", 0) == 0) rest = 8;
    else if (lower.rfind("http://", 0) == 0) rest = 7;
    else return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    const size_t hostEnd = url.find_first_of("/?#", rest);
    std::string authority = url.substr(rest, hostEnd == std::string::npos ? std::string::npos : hostEnd - rest);
    if (size_t at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
    return !authority.empty() && authority[0] != ':';
}

}  // namespace

Result<ProjectInfo> Application::ParseProject(const std::string& jsonText, const std::string& sourceName) {
    // Depth is measured on the raw text, before a document tree is built from it.
    if (JsonNestsDeeperThan(jsonText, kContentJsonDepthLimit))
        return Result<ProjectInfo>::Fail(sourceName + ": arrays and objects nest deeper than " +
                                         std::to_string(kContentJsonDepthLimit) + " levels");
    // The last argument turns exceptions off, so broken text comes back as a discarded value and
    // becomes an ordinary error result.
    nlohmann::json doc = nlohmann::json::parse(jsonText, nullptr, false);
    if (doc.is_discarded()) return Result<ProjectInfo>::Fail(sourceName + ": not valid JSON");
    if (!doc.is_object()) return Result<ProjectInfo>::Fail(sourceName + ": the top level must be an object");
    ProjectInfo info;
    // Ties a JSON key to the ProjectInfo member it fills, so one loop applies the same checks to
    // each row. A further string key needs a member and a row here.
    struct Field {
        const char* name;
        std::string ProjectInfo::*member;
        bool required;
    };
    const Field fields[] = {
        {"productName", &ProjectInfo::productName, true},  {"identifier", &ProjectInfo::identifier, true},
        {"version", &ProjectInfo::version, true},          {"platform", &ProjectInfo::platform, true},
        {"companyName", &ProjectInfo::companyName, false}, {"bootScene", &ProjectInfo::bootScene, false}};
    for (const Field& f : fields) {
        auto it = doc.find(f.name);
        if (it == doc.end()) {
            // An absent optional key leaves its member empty. One that is present must still be a
            // string: "companyName": null fails, while "companyName": "" is accepted.
            if (f.required) return Result<ProjectInfo>::Fail(sourceName + ": missing \"" + f.name + "\"");
            continue;
        }
        if (!it->is_string())
            return Result<ProjectInfo>::Fail(sourceName + ": \"" + f.name + "\" must be a string");
        info.*f.member = it->get<std::string>();
        if (f.required && (info.*f.member).empty())
            return Result<ProjectInfo>::Fail(sourceName + ": \"" + f.name + "\" must not be empty");
    }
    return Result<ProjectInfo>::Ok(std::move(info));
}

Result<Unit> Application::LoadProject(const std::string& contentDir) {
    std::filesystem::path file = std::filesystem::path(contentDir) / "project.json";
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail(file.string() + ": cannot open the project file");
    std::ostringstream text;
    text << in.rdbuf();
    auto info = ParseProject(text.str(), file.string());
    if (!info) return Fail(info.error());
    // The state is first touched here, after the last failing return; moving an assignment up
    // would let a bad file leave a half-changed identity.
    AppState& s = State();
    s.project = std::move(*info);
    s.dataPath = contentDir;
    return Ok();
}

void Application::SetProject(const ProjectInfo& info) {
    State().project = info;
}
const ProjectInfo& Application::project() {
    return State().project;
}
const std::string& Application::productName() {
    return State().project.productName;
}
const std::string& Application::identifier() {
    return State().project.identifier;
}
const std::string& Application::version() {
    return State().project.version;
}
const std::string& Application::companyName() {
    return State().project.companyName;
}
const std::string& Application::platform() {
    return State().project.platform;
}

const std::string& Application::persistentDataPath() {
    return State().persistentDataPath;
}
void Application::SetPersistentDataPath(const std::string& path) {
    State().persistentDataPath = path;
}

std::string Application::DefaultPersistentDataPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask, and an empty one
    // counts as unset. "/data" gives "/data/bonehold".
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return (std::filesystem::path(xdg) / "bonehold").string();
    const char* home = std::getenv("HOME");
    if (home && *home) return (std::filesystem::path(home) / ".local" / "share" / "bonehold").string();
    // Depends on the working directory, so without both variables the folder changes with the
    // place the program is started from.
    return (std::filesystem::current_path() / "bonehold-data").string();
}

const std::string& Application::dataPath() {
    return State().dataPath;
}
void Application::SetDataPath(const std::string& path) {
    State().dataPath = path;
}

SystemLanguage Application::systemLanguage() {
    return SystemInfo::systemLanguage();
}
NetworkReachability Application::internetReachability() {
    return SystemInfo::internetReachability();
}

bool Application::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Warning("Application", "Refused to open an address that is not http or https: " + WebRequest::RedactUrl(url));
        return false;
    }
    Log::Info("Application", "Open URL: " + WebRequest::RedactUrl(url));
    // The list keeps the full address; only the log lines are redacted.
    State().openedUrls.push_back(url);
    return true;
}

const std::vector<std::string>& Application::openedUrls() {
    return State().openedUrls;
}

// Only raises the flag and returns, so the caller's code runs on. The flag stays up until
// ResetForTests.
void Application::Quit() {
    State().quitRequested = true;
}
bool Application::IsQuitRequested() {
    return State().quitRequested;
}

// Fields are reset one by one because the atomic flag makes AppState impossible to assign as a
// whole. A new field needs its own line here.
void Application::ResetForTests() {
    AppState& s = State();
    s.project = DefaultProject();
    s.persistentDataPath.clear();
    s.dataPath.clear();
    s.quitRequested = false;
    s.openedUrls.clear();
}

}  // namespace Engine
