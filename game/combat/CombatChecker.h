#pragma once

class LevelController;

// The level controller's small timer of the battle's checks.
class CombatChecker {
public:
    explicit CombatChecker(LevelController* levelController) : _levelController(levelController) {}

    void GameUpdate(float deltaTime);
    // No popup is open and the interface is one an advert may cover.
    bool CheckUIState() const;

    float CheckTimer() const { return _checkTimer; }
    void SetCheckTimer(float seconds) { _checkTimer = seconds; }

private:
    LevelController* _levelController;
    float _checkTimer = 0.0f;
};
