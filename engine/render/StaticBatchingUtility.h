#pragma once

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace Engine {

// Static batching. Headless there is nothing to merge, so Combine only records its roots.
class StaticBatchingUtility {
public:
    // A null root is ignored with a warning.
    static void Combine(GameObject* root);
    // The roots combined so far, in call order (empty once destroyed).
    static const std::vector<Ref<GameObject>>& combinedRoots();
    static void ResetForTests();
};

} // namespace Engine
