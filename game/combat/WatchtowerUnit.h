#pragma once

#include "engine/scene/ComponentRegistry.h"
#include "game/base/character/CharacterBody.h"
#include "game/combat/TowerUnit.h"

// A tower with an archer on top, dressed in its team's colour.
class WatchtowerUnit : public TowerUnit {
public:
    static const int ShootHash;

    Engine::Ref<CharacterBody> character;

    static void RegisterFields(Engine::TypeBinding<WatchtowerUnit>& b);

    void Init() override;
    void Attack(Ability* ability, ITargetable* target) override;
};
