/*
 * Finds or makes the progress bar of a target and passes each new fill value on to it.
 * DisplayProgress is the entry point and fills the shared progressBarMap, while Update advances
 * the bars and drops entries whose target is gone. Bars are created under this manager's
 * transform, but the map is static and can outlast them.
 */
#include "game/ui/UIProgressDisplayManager.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

void UIProgressDisplayManager::RegisterFields(Engine::TypeBinding<UIProgressDisplayManager>& b) {
    b.Field("progressBarPrefab", &UIProgressDisplayManager::progressBarPrefab);
}

void UIProgressDisplayManager::DisplayProgress(Engine::Transform* target, float progress,
                                               UIProgressDisplay::Type barType) {
    // Also keeps null from matching an entry whose target has died, since its Ref gives null too.
    if (!target) return;
    Entry* entry = nullptr;
    for (Entry& e : progressBarMap)
        if (e.target.Get() == target) entry = &e;
    // The map outlives scenes: a bar that went with its scene is made anew for a target that lives on.
    if (!entry || !entry->bar) {
        if (!progressBarPrefab) {
            // Callers ask every frame of the work: once is enough.
            if (!_warned)
                Engine::Log::Warning(
                    "UI", "the progress display manager has no progressBarPrefab; no bar is shown");
            _warned = true;
            return;
        }
        Engine::GameObject* object = world().Instantiate(*progressBarPrefab, &transform());
        auto* bar = object->GetComponent<UIProgressDisplay>();
        if (!bar) {
            Engine::Log::Warning("UI", "progressBarPrefab \"" + progressBarPrefab->id() +
                                           "\" has no UIProgressDisplay");
            world().Destroy(object);
            return;
        }
        // Set when the bar is made; a different barType in later calls doesn't recolour a living
        // bar.
        bar->SetColor(barType);
        if (entry) {
            entry->bar = bar;
        } else {
            progressBarMap.push_back(
                {Engine::Ref<Engine::Transform>(target), Engine::Ref<UIProgressDisplay>(bar)});
            // Taken after the push, which may move the vector's storage.
            entry = &progressBarMap.back();
        }
    }
    entry->bar->Display(target, progress);
}

void UIProgressDisplayManager::Update() {
    const float dt = Engine::Time::deltaTime();
    for (size_t i = 0; i < progressBarMap.size(); ++i) {
        if (!progressBarMap[i].target) {
            progressBarMap.erase(progressBarMap.begin() + static_cast<std::ptrdiff_t>(i));
            // At most one entry is dropped per frame. Returning avoids going on with shifted
            // indexes; the bars behind it advance again next frame.
            return;
        }
        if (UIProgressDisplay* bar = progressBarMap[i].bar.Get()) bar->UpdateBar(dt);
    }
}
