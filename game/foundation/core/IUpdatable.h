#pragma once

// Anything the scene manager ticks once per frame while the level clock runs.
class IUpdatable {
public:
    virtual ~IUpdatable() = default;
    // Advances the object by deltaTime seconds of game time.
    virtual void GameUpdate(float deltaTime) = 0;
};
