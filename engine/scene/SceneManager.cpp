/*
 * Swaps the running scene for one read from a JSON file: at once, at the end of the frame, or
 * through an operation that advances over several frames. All three routes end in Activate, which
 * builds the new objects before it removes the old ones. Queued names and operations wait in
 * _pending and _async until EndOfFrame works through them, names first.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"

namespace Engine {

Result<nlohmann::json> SceneManager::ReadScene(const std::string& name) const {
    std::string file = _world.contentDirectory() + "/scenes/" + name + ".json";
    try {
        nlohmann::json doc = ReadJsonFile(file);
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
            return Result<nlohmann::json>::Fail(file + ": /objects: a scene holds an array of objects");
        }
        return Result<nlohmann::json>::Ok(std::move(doc["objects"]));
    } catch (const LoadError& e) {
        return Result<nlohmann::json>::Fail(e.what());
    }
}

// The order matters: a failed build returns before anything old is destroyed, and the old objects
// are disabled and destroyed before the new ones wake. _active is set in between, so waking
// components already see the new name.
Result<Unit> SceneManager::Activate(const std::string& name, const nlohmann::json& objects) {
    std::string file = _world.contentDirectory() + "/scenes/" + name + ".json";
    std::vector<GameObject*> roots;
    try {
        roots = SceneLoader::Build(_world, objects, file);
    } catch (const LoadError& e) {
        Log::Error("Scene", std::string("cannot load scene \"") + name + "\": " + e.what());
        return Fail(e.what());
    }
    _world.DestroySceneObjects(roots);
    _active = name;
    _world.WakeObjects(roots);
    Log::Info("Scene", "loaded scene \"" + name + "\"");
    _world.sceneActivated.Invoke(name);
    return Ok();
}

Result<Unit> SceneManager::LoadSceneNow(const std::string& name) {
    auto doc = ReadScene(name);
    if (!doc) {
        Log::Error("Scene", "cannot load scene \"" + name + "\": " + doc.error());
        return Fail(doc.error());
    }
    return Activate(name, *doc);
}

void SceneManager::LoadScene(const std::string& name) { _pending.push_back(name); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->_scene = name;
    auto doc = ReadScene(name);
    if (!doc) {
        Log::Error("Scene", "cannot load scene \"" + name + "\": " + doc.error());
        op->_failed = true;
        op->_done = true;
        return op;
    }
    op->_objects = std::move(*doc);
    _async.push_back(op);
    return op;
}

void SceneManager::EndOfFrame(float unscaledDeltaTime) {
    // Taken out first, so a LoadScene call made by a component waking here waits for the next
    // call.
    auto pending = std::move(_pending);
    _pending.clear();
    for (const auto& name : pending) LoadSceneNow(name);

    // A copy, because Activate runs component code that may start another load, and finished
    // operations are erased from _async inside the loop.
    auto ops = _async;
    for (auto& op : ops) {
        if (op->_progress < 0.9f) {
            // With 0.5 simulated seconds and frames of 0.1, a step is 0.9 * 0.1 / 0.5 = 0.18: the
            // fifth frame reaches 0.9 and the sixth activates. A setting of zero or less gets
            // there in one step.
            float step = simulatedLoadSeconds > 0.0f ? 0.9f * unscaledDeltaTime / simulatedLoadSeconds : 0.9f;
            op->_progress = std::min(0.9f, op->_progress + step);
            // Float steps can fall just short of the cap.
            if (op->_progress > 0.9f - 1e-5f) op->_progress = 0.9f;
            continue;
        }
        if (!op->allowSceneActivation) continue;
        _async.erase(std::remove(_async.begin(), _async.end(), op), _async.end());
        Result<Unit> result = Activate(op->_scene, op->_objects);
        op->_failed = !result.ok();
        // Set after a failed activation too, and before completed is raised, so handlers read the
        // final state.
        op->_progress = 1.0f;
        op->_done = true;
        op->completed.Invoke();
    }
}

}  // namespace Engine
