/*
 * Supplies the point the base class measures from, checking the player and then its character for
 * null on the way.
 */
#include "game/ui/UIPointerManager.h"

#include "engine/scene/Transform.h"
#include "game/base/character/Player.h"
#include "game/foundation/core/The.h"

Engine::Vector3 UIPointerManager::GetReferencePosition() const {
    const Player* player = The::Player.Get();
    const Engine::Transform* character = player ? player->GetCharacterTransform() : nullptr;
    return character ? character->position() : Engine::Vector3{};
}
