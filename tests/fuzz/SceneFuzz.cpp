// Content files: the input is a scene file of the content pack, loaded by name into a world that
// knows every component type (templates and data assets come from the real content pack). A file
// either loads whole or is a load error; nothing may crash, leak or hang.
#include "app/ComponentTypes.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/core/The.h"
#include "game/foundation/save/PersistentData.h"
#include "game/foundation/save/SaveController.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::filesystem::path contentDir;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // BONEHOLD_FUZZ_LOG=1 keeps the log, to see why a case fails to load.
    if (std::getenv("BONEHOLD_FUZZ_LOG") == nullptr) Engine::Log::ClearSinks();
    // A content folder of its own: the real data and templates, and the one scene under test.
    contentDir =
        std::filesystem::temp_directory_path() / ("bonehold-fuzz-scene-" + std::to_string(::getpid()));
    std::filesystem::create_directories(contentDir / "scenes");
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(contentDir, ec);
    });
    for (const char* folder : {"data", "templates"}) {
        std::error_code ec;
        std::filesystem::create_directory_symlink(std::filesystem::path(BONEHOLD_CONTENT_DIR) / folder,
                                                  contentDir / folder, ec);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(contentDir / "scenes" / "Fuzz.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Engine::Time::ResetForTests();
    Engine::PlayerPrefs::ResetForTests();
    PersistentData::ResetForTests();
    SaveController::ResetForTests();
    GameEvents::ResetForTests();
    The::ResetForTests();
    {
        Engine::World world;
        Engine::World::SetCurrent(&world);
        world.SetContentDirectory(contentDir.string());
        RegisterGameTypes(world);
        world.scenes().LoadSceneNow("Fuzz");
        Engine::World::SetCurrent(nullptr);
    }
    return 0;
}
