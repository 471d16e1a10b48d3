/*
 * Puts the team's colour on the tower's character and turns Attack into a shooting animation; the
 * ability and the target play no part in it.
 */
#include "game/combat/WatchtowerUnit.h"

#include "engine/animation/Animator.h"

// Hashed once at start-up, so a shot needs no string lookup.
const int WatchtowerUnit::ShootHash = Engine::Animator::StringToHash("Shoot");

void WatchtowerUnit::RegisterFields(Engine::TypeBinding<WatchtowerUnit>& b) {
    BindTowerFields(b);
    b.Field("character", &WatchtowerUnit::character);
}

void WatchtowerUnit::Init() {
    TowerUnit::Init();
    if (character) character->SetTeamColor(team);
}

void WatchtowerUnit::Attack(Ability* ability, ITargetable* target) {
    (void)ability;
    (void)target;
    if (!character) return;
    if (Engine::Animator* animator = character->GetAnimator()) animator->SetTrigger(ShootHash);
}
