/*
 * Remembers the owning character so that derived components can reach it.
 */
#include "game/base/CharacterComponent.h"

#include "game/base/Character.h"

void CharacterComponent::Init(Character* owner) {
    character = owner;
}
