/*
 * Records the objects passed to Combine in a process-wide list of Ref handles, leaving the objects
 * themselves untouched.
 */
#include "engine/render/StaticBatchingUtility.h"

#include "engine/core/Log.h"

namespace Engine {

namespace {
std::vector<Ref<GameObject>>& Roots() {
    static std::vector<Ref<GameObject>> roots;
    return roots;
}
} // namespace

void StaticBatchingUtility::Combine(GameObject* root) {
    if (!root || !root->IsAlive()) {
        Log::Warning("render", "static batching was asked to combine no object");
        return;
    }
    // Duplicates are kept: combining the same root twice gives two entries.
    Roots().emplace_back(root);
}

const std::vector<Ref<GameObject>>& StaticBatchingUtility::combinedRoots() {
    return Roots();
}

void StaticBatchingUtility::ResetForTests() {
    Roots().clear();
}

} // namespace Engine
