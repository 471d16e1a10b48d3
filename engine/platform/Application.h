#pragma once

#include "engine/core/Result.h"
#include "engine/platform/SystemInfo.h"

#include <string>
#include <vector>

namespace Engine {

// The application's identity, read from <content>/project.json (keys other than these belong to others
// and are ignored):
//   "productName" (string, required), "identifier" (string, required, the bundle id),
//   "version" (string, required), "platform" (string, required, e.g. "Android"),
//   "companyName" (string, optional), "bootScene" (string, optional).
struct ProjectInfo {
    std::string productName;
    std::string identifier;
    std::string version;
    std::string platform;
    std::string companyName;
    std::string bootScene;
};

class Application {
public:
    // Parses project.json text; sourceName names the file in errors.
    static Result<ProjectInfo> ParseProject(const std::string& jsonText, const std::string& sourceName);
    // Reads <contentDir>/project.json. On success dataPath() becomes contentDir and the identity is set;
    // on failure nothing changes and the error names the file and the problem.
    static Result<Unit> LoadProject(const std::string& contentDir);
    static void SetProject(const ProjectInfo& info);
    static const ProjectInfo& project();

    static const std::string& productName();
    static const std::string& identifier();
    static const std::string& version();
    static const std::string& companyName();
    // The platform name of the project ("Android").
    static const std::string& platform();
    static bool isEditor() { return false; }

    // The data folder (--data-dir): the preference store, the device id and the game's files.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(const std::string& path);
    // $XDG_DATA_HOME/bonehold, else $HOME/.local/share/bonehold (else ./bonehold-data).
    static std::string DefaultPersistentDataPath();
    // The content folder (--content).
    static const std::string& dataPath();
    static void SetDataPath(const std::string& path);

    // Device facts the original engine keeps on Application; they forward to SystemInfo.
    static SystemLanguage systemLanguage();
    static NetworkReachability internetReachability();

    // Opens a web address for the player. Only http and https addresses with a host are taken (the
    // text may come from downloaded documents); others are refused with a warning. Nothing is ever
    // handed to a shell: headless, the address is kept (openedUrls) and logged in redacted form.
    static bool OpenURL(const std::string& url);
    static const std::vector<std::string>& openedUrls();

    // Asks the frame loop to stop; it reads IsQuitRequested().
    static void Quit();
    static bool IsQuitRequested();

    // Default identity (Bonehold, com.bonehold.game, 0.1.0, Android), empty paths, no quit request,
    // no opened addresses.
    static void ResetForTests();
};

}  // namespace Engine
