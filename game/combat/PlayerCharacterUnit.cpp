/*
 * Adds to the common unit what a player-controlled fighter needs: motor speed, animation triggers,
 * a target marker, death handling and respawn. Setup fetches the motor and character that the
 * other methods use, and each of them copes with either being absent. Every tick copies the speed
 * stat to the motor and moves the marker to the combat component's target. Death switches combat
 * and motor off, then either ends the battle or offers the death popup; Respawn switches them on
 * again and refills health.
 */
#include "game/combat/PlayerCharacterUnit.h"

#include "engine/animation/Animator.h"
#include "engine/core/Color.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/scene/World.h"
#include "game/base/character/Character.h"
#include "game/base/character/CharacterBody.h"
#include "game/base/controls/CameraManager.h"
#include "game/base/controls/Controls.h"
#include "game/base/resources/Picker.h"
#include "game/combat/Ability.h"
#include "game/combat/CombatComponent.h"
#include "game/combat/CombatSceneManager.h"
#include "game/combat/LevelController.h"
#include "game/combat/TowerUnit.h"
#include "game/devtools/DebuggerCombat.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/presentation/HapticFeedback.h"
#include "game/presentation/effects/TargetCircle.h"
#include "game/ui/UIDeathPopup.h"
#include "game/ui/UIUnitHealthBar.h"
#include "game/ui/WorldText.h"
#include "game/ui/core/UIManager.h"

// Hashed once at start-up. The string is the animator parameter's key, so its spelling must stay
// equal to the one in the animator.
const int PlayerCharacterUnit::cast_direction = Engine::Animator::StringToHash("Cast_Dirrection");
const int PlayerCharacterUnit::attack_toggle = Engine::Animator::StringToHash("Attack_Toggle");

namespace {

// A main building counts as fallen once its fall was handled or it is gone.
bool MainBuildingFell(const std::shared_ptr<StrategyManager::Team>& team) {
    // A missing team or building reads as not fallen, so a scene without main buildings can still
    // end by the player's death.
    if (!team || !team->mainBuilding) return false;
    return team->mainBuilding->HasFallen() || !team->mainBuilding->IsAvailable();
}

} // namespace

CharacterBody* PlayerCharacterUnit::Body() const {
    Character* character = _character.Get();
    return character ? character->Body() : nullptr;
}

void PlayerCharacterUnit::Setup(std::shared_ptr<StrategyManager::Team> team, Engine::AssetRef<UnitData> data,
                                StrategyManager::Orders orders) {
    // The base call takes over team and data by move; both parameters are spent afterwards, so
    // later code must use the members.
    Unit::Setup(std::move(team), std::move(data), orders);
    _movement = GetComponent<Engine::CharacterMotor>();
    _character = GetComponent<Character>();
    SetupHealthBar();
}

void PlayerCharacterUnit::GameUpdate(float deltaTime) {
    // The base update runs first, so the speed read below reflects whatever it changed in this
    // tick. Copying the speed each tick lets buffs and slows reach the motor without any
    // notification.
    Unit::GameUpdate(deltaTime);
    if (Engine::CharacterMotor* movement = _movement.Get())
        movement->maxStableMoveSpeed = GetFinalStatValue(EffectType::Speed);
    if (CombatComponent* combat = Combat()) ShowTarget(combat->Target());
}

void PlayerCharacterUnit::ShowTarget(ITargetable* target) {
    // The marker is created on the first real target and reused from then on. While the template
    // is missing, each call with a target simply tries again.
    if (!_targetCircle && target && The::Resources && The::Resources->database &&
        The::Resources->database->targetCircle) {
        Engine::GameObject* copy = world().Instantiate(*The::Resources->database->targetCircle);
        if (copy) {
            _targetCircle = copy->GetComponent<TargetCircle>();
            // The component may sit on a child of the copy, even an inactive one.
            if (!_targetCircle) _targetCircle = copy->GetComponentInChildren<TargetCircle>(true);
        }
    }
    TargetCircle* circle = _targetCircle.Get();
    if (!circle) return;
    // Losing the target hides the marker instead of destroying it, ready for the next target.
    circle->gameObject().SetActive(target != nullptr);
    if (!target) return;
    Engine::Vector3 position = target->GetPosition(CharacterBody::Bone::Root);
    // A fixed height keeps the circle flat near ground level, even when the target's root is
    // higher.
    position.y = 0.05f;
    circle->transform().SetPosition(position);
    circle->SetRadius(target->GetRadius());
}

void PlayerCharacterUnit::Attack(Ability* ability, ITargetable* target) {
    const AbilityData* data = ability ? ability->Data() : nullptr;
    CharacterBody* body = Body();
    // Melee turns the whole body towards the target. Everything else, a null ability included,
    // takes the shooting path, where the animator receives an angle and the body is not turned.
    if (data && data->type == AbilityData::Type::Melee) {
        if (target) RotatePlayer(target->GetPosition(CharacterBody::Bone::Root));
        if (body) body->SetTrigger(Character::hit);
        return;
    }
    if (body) body->SetTrigger(Character::shoot);
    AnimateShootDirection(target);
}

void PlayerCharacterUnit::RotatePlayer(Engine::Vector3 towards) {
    Engine::CharacterMotor* movement = _movement.Get();
    if (!movement) return;
    // Movement input is zeroed before the look direction is given, so the turn carries no leftover
    // walking input.
    movement->SetInputs(0.0f, 0.0f, Engine::Quaternion::identity());
    movement->SetLookInput(towards - transform().position());
}

void PlayerCharacterUnit::AnimateShootDirection(ITargetable* target) {
    if (!target) return;
    CharacterBody* body = Body();
    Engine::Animator* animator = body ? body->GetAnimator() : nullptr;
    if (!animator) return;
    const Engine::Vector3 direction = target->GetPosition(CharacterBody::Bone::Root) - transform().position();
    // Signed angle around the up axis, in the range -180 to 180: 0 for a target straight ahead, 90
    // in size for one directly to the side.
    const float angle = Engine::Vector3::SignedAngle(transform().forward(), direction, Engine::Vector3::up());
    animator->SetFloat(cast_direction, angle);
}

void PlayerCharacterUnit::ModifyHealth(float value) {
    // Immortality blocks losses alone; healing still goes through.
    if (value < 0.0f && DebuggerCombat::immortality) return;
    Unit::ModifyHealth(value);
    // Health is read after the base call. A killing blow therefore skips the flinch, which would
    // otherwise compete with the death animation triggered in OnKilled.
    if (value < 0.0f && Health() > 0) {
        if (CharacterBody* body = Body()) body->SetTrigger(Character::take_damage);
        HapticFeedback::Emit(0);
    }
}

bool PlayerCharacterUnit::CanUseAbilities() {
    if (!Unit::CanUseAbilities()) return false;
    const Picker* picker = GetComponent<Picker>();
    // A player without a picker counts as having free hands.
    return !(picker && picker->IsCarrying());
}

bool PlayerCharacterUnit::CanBeTargeted() {
    TowerUnit* building = teamInfo ? teamInfo->mainBuilding.Get() : nullptr;
    if (!building) return true;
    // The player can be targeted while in front of the own main building along z. With the
    // building at z = -20, standing at -10 allows it, and standing at -20 or -25 does not. Without
    // a building there is no such shelter.
    return transform().position().z > building->GetPosition(CharacterBody::Bone::Root).z;
}

Engine::Vector3 PlayerCharacterUnit::GetPosition(CharacterBody::Bone bodyPart) {
    // Root is answered from the object itself, so range and direction checks work without a body.
    if (bodyPart == CharacterBody::Bone::Root) return transform().position();
    if (CharacterBody* body = Body()) {
        if (Engine::Transform* bone = body->GetBone(bodyPart)) return bone->position();
    }
    // Stands in for a missing body or bone: a point two units above the object's position.
    return transform().position() + Engine::Vector3::up() * 2.0f;
}

void PlayerCharacterUnit::OnAttackOrderChange(StrategyManager::Orders order) {
    SetOrders(order, false);
    if (CharacterBody* body = Body()) body->SetTrigger(attack_toggle);
    WorldText::Spawn(order == StrategyManager::Orders::Attack ? "ATTACK!" : "DEFEND!",
                     transform().position() + Engine::Vector3::up() * 2.0f, Engine::Color::white(), 5.0f,
                     std::string(), false);
}

void PlayerCharacterUnit::OnKilled() {
    // The base handles the death first. Combat and motor are then disabled so that the dead player
    // neither fights nor moves, and a carried load is dropped. Deciding about the battle comes
    // last, since it may end the level.
    Unit::OnKilled();
    if (CombatComponent* combat = Combat()) combat->SetEnabled(false);
    if (Engine::CharacterMotor* movement = _movement.Get()) movement->SetEnabled(false);
    if (auto* picker = GetComponent<Picker>()) picker->Drop();
    if (CharacterBody* body = Body()) body->SetTrigger(Character::death);
    EndBattleOrWait();
}

// Once either main building has fallen the battle's end is already under way: a defeat here would
// overturn a won battle, and a countdown would outlive the scene.
void PlayerCharacterUnit::EndBattleOrWait() {
    // The enemy record is held weakly, so it has to be locked; if it is gone, it reads as not
    // fallen.
    const std::shared_ptr<StrategyManager::Team> enemy = teamInfo ? teamInfo->enemy.lock() : nullptr;
    if (MainBuildingFell(teamInfo) || MainBuildingFell(enemy)) return;
    LevelController* controller = The::LevelController.Get();
    // With no available unit of team 0 left the battle is lost at once. A missing controller is
    // treated the same way. Otherwise the army fights on while the popup is shown.
    if (!controller || controller->GetPlayerUnits().empty()) {
        if (auto* manager = dynamic_cast<CombatSceneManager*>(The::CoreSceneManager.Get()))
            manager->OnLevelEnded(false, DefeatReason);
        return;
    }
    if (The::UIManager) The::UIManager->ShowPopup<UIDeathPopup>(true, false, false, false, false);
}

void PlayerCharacterUnit::Respawn(Engine::Vector3 position) {
    // Undoes OnKilled in a set order: the object is activated first, then placed, and the motor is
    // enabled once it stands at the new position, so it never moves from the place of death.
    gameObject().SetActive(true);
    Engine::CharacterMotor* movement = _movement.Get();
    if (movement) {
        // The motor is given the position when there is one, as it drives the transform; writing
        // the transform directly is the fallback.
        movement->SetPosition(position);
        movement->SetEnabled(true);
    } else {
        transform().SetPosition(position);
    }
    if (CombatComponent* combat = Combat()) combat->SetEnabled(true);
    if (Character* character = _character.Get()) character->PlayRespawn();
    // The full maximum is added as a positive change, so it passes the immortality check and
    // triggers no flinch.
    ModifyHealth(GetFinalStatValue(EffectType::MaxHealth));
    if (UIUnitHealthBar* bar = HealthBar()) bar->CheckBarAvailability();
}

bool PlayerCharacterUnit::CanMove() const {
    if (!Controls::Enabled) return false;
    // Requiring the follow camera also blocks walking while another view is active, such as the
    // tower view shown when a main building falls.
    return The::CameraManager && The::CameraManager->GetActiveGameCamera() == GameCamera::Follow;
}

void PlayerCharacterUnit::DebugRestoreHealth() {
    // A dead player is left alone: refilling health here would skip the steps that Respawn takes.
    if (IsAvailable()) ModifyHealth(GetFinalStatValue(EffectType::MaxHealth));
}
