/*
 * Turns a unit's team and formation slot into territories, a facing and walking orders that the
 * concrete nodes share. Team 0 counts as the player's side and any other id as the enemy's.
 * FallbackToBase records the slot in _destination, so a node can later compare it with a fresh
 * FormationSlot and notice that the formation has moved.
 */
#include "game/ai/AgentNode.h"

#include "engine/core/Quaternion.h"
#include "engine/scene/Transform.h"
#include "game/ai/AIUnit.h"
#include "game/base/character/Player.h"
#include "game/combat/UnitArea.h"
#include "game/foundation/core/The.h"
#include "game/foundation/core/Utils.h"

StrategyManager::Territory AgentNode::GetDefendTerritory() const {
    return aiUnit->GetTeamId() == 0 ? StrategyManager::Territory::Player : StrategyManager::Territory::Enemy;
}

StrategyManager::Territory AgentNode::GetAttackTerritory() const {
    return aiUnit->GetTeamId() == 0 ? StrategyManager::Territory::Enemy : StrategyManager::Territory::Player;
}

CombatComponent* AgentNode::Combat() const {
    return aiUnit->Combat();
}

Engine::Vector3 AgentNode::FormationSlot() const {
    const auto& team = aiUnit->Team();
    UnitArea* area = team ? team->unitArea.Get() : nullptr;
    return area ? area->GetPointForUnit(aiUnit) : aiUnit->GetSpawnedAtPoint();
}

void AgentNode::FallbackToBase() {
    const Engine::Vector3 slot = FormationSlot();
    // Holds the exact slot, not the scattered point sent below; compared with the scattered one, a
    // formation at rest would look as if it had moved.
    _destination = slot;
    aiUnit->SetDestination(slot + Utils::RandomPointInAnnulusVector3(0.01f, 0.15f), 0.1f, GetDefendTerritory());
}

void AgentNode::FollowPlayer() {
    ::Player* player = The::Player.Get();
    Engine::Transform* character = player ? player->GetCharacterTransform() : nullptr;
    // Without a player or a character the previous destination stays in force.
    if (!character) return;
    aiUnit->SetDestination(character->position(), 2.5f, StrategyManager::Territory::AroundPlayer);
}

Engine::Vector3 AgentNode::TeamFacing() const {
    return aiUnit->GetTeamId() == 0 ? Engine::Vector3::forward() : Engine::Vector3::back();
}

void AgentNode::PauseThenFace(float& rotateProgress, float deltaTime, Engine::Vector3 facing) {
    // The turn is a fixed step per call and ignores deltaTime: facing the opposite way, 180
    // degrees, takes 60 calls once the second has passed.
    if (rotateProgress < 1.0f) {
        rotateProgress += deltaTime;
        return;
    }
    Engine::Transform& t = aiUnit->transform();
    const Engine::Quaternion current = t.rotation();
    const Engine::Quaternion wanted = Engine::Quaternion::LookRotation(facing);
    if (Engine::Quaternion::Angle(current, wanted) <= 0.01f) {
        rotateProgress = 0.0f;
        return;
    }
    t.SetRotation(Engine::Quaternion::RotateTowards(current, wanted, 3.0f));
}
