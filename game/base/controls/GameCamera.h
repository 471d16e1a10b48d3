#pragma once

// The camera director's views.
enum class GameCamera : int {
    Invalid = -1,
    Follow = 0,
    World = 1,
    EnemyBase = 2,
    Tower = 3,
    Cinematic = 4,
    Cthulhu = 5,
    AreaOverview = 6
};
