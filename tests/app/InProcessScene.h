#pragma once

#include <gtest/gtest.h>

#include "app/ComponentTypes.h"
#include "game/combat/CombatInstance.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/core/GameTime.h"
#include "game/foundation/core/PoolManager.h"
#include "game/foundation/core/The.h"
#include "game/foundation/save/SaveController.h"
#include "game/foundation/scenes/CoreSceneManager.h"
#include "tests/support/HeadlessWorld.h"

namespace TestSupport {

// A shipped scene loaded in this process with the real content and every game type; the statics such a
// scene touches are reset around each test.
class InProcessScene : public ::testing::Test {
protected:
    InProcessScene() {
        Reset();
        w.world.SetContentDirectory(BONEHOLD_CONTENT);
        RegisterGameTypes(w.world);
    }
    ~InProcessScene() override {
        w.world.DestroySceneObjects();
        Reset();
    }
    static void Reset() {
        The::ResetForTests();
        GameEvents::ResetForTests();
        GameTime::ResetForTests();
        PoolManager::ResetForTests();
        CoreSceneManager::ResetForTests();
        CombatInstance::ResetForTests();
        SaveController::ResetForTests();
    }
    HeadlessWorld w;
};

} // namespace TestSupport
