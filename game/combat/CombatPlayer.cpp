#include "game/combat/CombatPlayer.h"

#include "engine/physics/CharacterMotor.h"

void CombatPlayer::Respawn() {
    PlayerCharacter* character = GetCharacter();
    if (!character) return;
    ToggleCharacter(true);
    const Engine::Vector3 spawn = GetSpawnPos();
    if (Engine::CharacterMotor* motor = character->Movement()) {
        motor->SetPosition(spawn);
    } else {
        character->transform().SetPosition(spawn);
    }
    character->PlayRespawn();
    Player::Respawn();
}
