/*
 * Gives a component its owner during the character's setup.
 */
#include "game/base/character/CharacterComponent.h"

#include "game/base/character/Character.h"

void CharacterComponent::Init(Character* owner) {
    character = owner;
}
