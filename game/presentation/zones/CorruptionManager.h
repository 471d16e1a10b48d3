/*
 * Declares a purely static holder, so the whole process shares one player zone and one enemy zone.
 */
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector.h"

#include <string>

// The ground shaders' two zones, the player's and the enemy's, as global shader parameters.
class CorruptionManager {
public:
    // Writing these fields directly changes only the copy on this side; the setters also pass the
    // value to the shaders.
    static Engine::Vector3 playerCenter;
    static float playerRadius;
    static Engine::Vector3 enemyCenter;
    static float enemyRadius;

    static void SetPlayerTexure(const std::string& texture);
    static void SetEnemyTexture(const std::string& texture);
    static void SetPlayerCenter(Engine::Vector3 center);
    static void SetEnemyCenter(Engine::Vector3 center);
    static void SetPlayerRadius(float radius);
    static void SetEnemyRadius(float radius);
    static void SetPlayerColor(Engine::Color color);
    static void SetEnemyColor(Engine::Color color);

    static void ResetForTests();
};
