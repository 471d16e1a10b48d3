#include "game/combat/CombatLevelLayout.h"

#include "engine/scene/GameObject.h"

void CombatLevelLayout::Update() {
    if (!levelStart || !levelMiddle || !levelEnd) return;
    if (!_middleGround) {
        Engine::Transform* ground = levelMiddle->Find("Ground");
        if (ground) _middleGround = ground->gameObject().GetComponent<Engine::MeshRenderer>();
    }
    // A level still being put together has no ground yet: nothing to line up.
    Engine::MeshRenderer* ground = _middleGround.Get();
    if (!ground) return;
    levelMiddle->SetLocalScale(Engine::Vector3::one());
    ground->transform().SetLocalPosition(Engine::Vector3::zero());
    levelMiddle->SetPosition(levelStart->position() + Engine::Vector3{0.0f, 0.0f, ground->bounds().extents.z});
    // Read again: the ground moved with the middle.
    levelEnd->SetPosition(Engine::Vector3{0.0f, 0.0f, ground->bounds().max().z});
}
