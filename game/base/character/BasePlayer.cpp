/*
 * Respawns the player, running the Player part even without a character.
 */
#include "game/base/character/BasePlayer.h"

void BasePlayer::Respawn() {
    if (PlayerCharacter* character = GetCharacter()) character->PlayRespawn();
    Player::Respawn();
}
