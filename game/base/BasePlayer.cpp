/*
 * Plays the character's respawn, if there is one, before the base Respawn.
 */
#include "game/base/BasePlayer.h"

void BasePlayer::Respawn() {
    if (PlayerCharacter* character = GetCharacter()) character->PlayRespawn();
    Player::Respawn();
}
