/*
 * Keeps the centre and radius of the player's and the enemy's zone as static state and mirrors
 * them into global shader parameters. The setters for these values store the copy first and then
 * push it. Textures and colours are passed straight through, with no copy kept here.
 */
#include "game/presentation/zones/CorruptionManager.h"

#include "engine/render/Shader.h"

namespace {

// The default member initialisers look up each property name while the struct is built, so one
// instance is enough to hold all the ids.
struct Ids {
    int playerCenter = Engine::Shader::PropertyToID("_PlayerCenter");
    int playerRadius = Engine::Shader::PropertyToID("_PlayerRadius");
    int playerColor = Engine::Shader::PropertyToID("_PlayerColor");
    int enemyCenter = Engine::Shader::PropertyToID("_EnemyCenter");
    int enemyRadius = Engine::Shader::PropertyToID("_EnemyRadius");
    int enemyColor = Engine::Shader::PropertyToID("_EnemyColor");
};

const Ids& PropertyIds() {
    // A function-local static is built on the first call, which keeps the shader lookups out of
    // static initialisation at program start.
    static const Ids ids;
    return ids;
}

}  // namespace

Engine::Vector3 CorruptionManager::playerCenter;
float CorruptionManager::playerRadius = 0.0f;
Engine::Vector3 CorruptionManager::enemyCenter;
float CorruptionManager::enemyRadius = 0.0f;

// Textures are addressed by name on each call, unlike the other parameters, which go through the
// cached ids.
void CorruptionManager::SetPlayerTexure(const std::string& texture) { Engine::Shader::SetGlobalTexture("_PlayerTex", texture); }
void CorruptionManager::SetEnemyTexture(const std::string& texture) { Engine::Shader::SetGlobalTexture("_EnemyTex", texture); }

void CorruptionManager::SetPlayerCenter(Engine::Vector3 center) {
    playerCenter = center;
    // The shader parameter has four components; the unused fourth is set to 0.
    Engine::Shader::SetGlobalVector(PropertyIds().playerCenter, Engine::Vector4(center.x, center.y, center.z, 0.0f));
}

void CorruptionManager::SetEnemyCenter(Engine::Vector3 center) {
    enemyCenter = center;
    Engine::Shader::SetGlobalVector(PropertyIds().enemyCenter, Engine::Vector4(center.x, center.y, center.z, 0.0f));
}

void CorruptionManager::SetPlayerRadius(float radius) {
    playerRadius = radius;
    Engine::Shader::SetGlobalFloat(PropertyIds().playerRadius, radius);
}

void CorruptionManager::SetEnemyRadius(float radius) {
    enemyRadius = radius;
    Engine::Shader::SetGlobalFloat(PropertyIds().enemyRadius, radius);
}

void CorruptionManager::SetPlayerColor(Engine::Color color) { Engine::Shader::SetGlobalColor(PropertyIds().playerColor, color); }
void CorruptionManager::SetEnemyColor(Engine::Color color) { Engine::Shader::SetGlobalColor(PropertyIds().enemyColor, color); }

// Clears only the copies held here. Values already pushed to the shaders stay until a setter
// replaces them.
void CorruptionManager::ResetForTests() {
    playerCenter = {};
    playerRadius = 0.0f;
    enemyCenter = {};
    enemyRadius = 0.0f;
}
