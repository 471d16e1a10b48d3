#include "game/devtools/DebuggerCombat.h"

bool DebuggerCombat::unitBars = false;
bool DebuggerCombat::unitGizmos = false;
bool DebuggerCombat::immortality = false;
bool DebuggerCombat::alwaysShowHpBars = false;
bool DebuggerCombat::forceMineFullWorkload = false;
bool DebuggerCombat::autoGainXpOverTime = false;
int DebuggerCombat::mineGoldGenerationPerWorkerPerSecond = -1;
DebuggerCombat::DebugBattle DebuggerCombat::battle;
bool DebuggerCombat::debugBattle = false;
bool DebuggerCombat::scenarioActive = true;
Engine::Event<bool> DebuggerCombat::onUnitBarChanged;
const std::vector<std::string> DebuggerCombat::SPAWNABLE_UNITS{"pikeman",   "skeleton",   "archer",
                                                               "alchemist", "shieldsman", "berserker"};
int DebuggerCombat::scenarioId = 0;

namespace {

// Raising the event never needs a null check: it always holds one handler that does nothing.
void ResetUnitBarHandlers() {
    DebuggerCombat::onUnitBarChanged.Clear();
    DebuggerCombat::onUnitBarChanged.Add([](bool) {});
}

[[maybe_unused]] const bool kUnitBarHandlerSet = (ResetUnitBarHandlers(), true);

} // namespace

void DebuggerCombat::ResetForTests() {
    unitBars = false;
    unitGizmos = false;
    immortality = false;
    alwaysShowHpBars = false;
    forceMineFullWorkload = false;
    autoGainXpOverTime = false;
    mineGoldGenerationPerWorkerPerSecond = -1;
    battle = {};
    debugBattle = false;
    scenarioActive = true;
    scenarioId = 0;
    ResetUnitBarHandlers();
}

void DebuggerCombat::Awake() {
    ResetUnitBarHandlers();
    Debugger::Awake();
}

bool DebuggerCombat::HandleKeyPresses() {
    using Engine::KeyCode;
    if (!AcceptKeyPresses()) return false;
    if (ShiftKeyDown(KeyCode::G)) unitGizmos = !unitGizmos;
    if (KeyDown(KeyCode::H)) {
        unitBars = !unitBars;
        onUnitBarChanged.Invoke(unitBars);
    }
    if (KeyDown(KeyCode::I)) immortality = !immortality;
    return true;
}

void DebuggerCombat::CreateDebugUI() {
    // Filled in by its own issue.
}
