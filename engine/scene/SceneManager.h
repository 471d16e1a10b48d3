#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "engine/core/Result.h"

namespace Engine {

class World;

// A scene load in the background. Progress climbs to 0.9 and stops there while activation is held;
// once allowed, the scene replaces the current one, isDone turns true and `completed` is raised.
class AsyncOperation {
public:
    float progress() const { return _progress; }
    bool isDone() const { return _done; }
    bool failed() const { return _failed; }
    const std::string& sceneName() const { return _scene; }
    bool allowSceneActivation = true;
    Event<> completed;

private:
    friend class SceneManager;
    std::string _scene;
    nlohmann::json _objects;
    float _progress = 0.0f;
    bool _done = false;
    bool _failed = false;
};

// Loads scenes by name from <content>/scenes/<name>.json, one at a time (single mode).
class SceneManager {
public:
    explicit SceneManager(World& world) : _world(world) {}

    // Replaces the current scene at once. Call it outside frame callbacks (start-up, tests);
    // on an error the current scene stays.
    Result<Unit> LoadSceneNow(const std::string& name);
    // Replaces the current scene at the end of this frame.
    void LoadScene(const std::string& name);
    // Reads the file now (an unreadable file fails the operation at once) and builds it on activation.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    // Called by the frame loop at the end of every frame with its unscaled delta time.
    void EndOfFrame(float unscaledDeltaTime);

    const std::string& activeSceneName() const { return _active; }
    bool IsLoading() const { return !_pending.empty() || !_async.empty(); }
    // Seconds of frame time an asynchronous load takes to reach 0.9 (a headless stand-in for disk time).
    float simulatedLoadSeconds = 0.5f;

private:
    Result<Unit> Activate(const std::string& name, const nlohmann::json& objects);
    Result<nlohmann::json> ReadScene(const std::string& name) const;

    World& _world;
    std::string _active;
    std::vector<std::string> _pending;
    std::vector<std::shared_ptr<AsyncOperation>> _async;
};

}  // namespace Engine
