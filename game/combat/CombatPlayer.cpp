/*
 * Drives the battle character through a PlayerCharacterUnit attached to it: setting a character
 * attaches and sets up the unit, and frame updates, input and respawn then involve that unit.
 * While enabled, it also listens for screen taps and turns a tap on an available unit of another
 * team into the SuggestedTarget of its own combat component. Until a character is set there is no
 * unit, so input is dropped and taps change nothing.
 */
#include "game/combat/CombatPlayer.h"

#include "engine/camera/Camera.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "game/base/controls/Controls.h"
#include "game/combat/CombatComponent.h"
#include "game/combat/CombatInstance.h"
#include "game/combat/PlayerCharacterUnit.h"
#include "game/combat/StrategyManager.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/data/UnitDatabase.h"

void CombatPlayer::OnEnable() {
    Player::OnEnable();
    _tapHandler = Controls::OnScreenTap.Add([this](Engine::Vector2 screenPos) { OnScreenTapHandler(screenPos); });
}

void CombatPlayer::OnDisable() {
    Player::OnDisable();
    Controls::OnScreenTap.Remove(_tapHandler);
    _tapHandler = 0;
}

void CombatPlayer::SetCharacter(const Engine::TemplateRef& character) {
    Player::SetCharacter(character);
    SetupUnit();
}

void CombatPlayer::SetupUnit() {
    PlayerCharacter* character = GetCharacter();
    if (!character) return;
    Engine::GameObject& object = character->gameObject();
    // A unit already on the character is reused and set up again, so the object does not gain a
    // second one.
    PlayerCharacterUnit* unit = object.GetComponent<PlayerCharacterUnit>();
    if (!unit) unit = object.AddComponent<PlayerCharacterUnit>();
    _unit = unit;
    std::shared_ptr<StrategyManager::Team> team = The::Strategy ? The::Strategy->GetTeam(0) : nullptr;
    const GameResourcesData* database = The::Resources ? The::Resources->database.get() : nullptr;
    Engine::AssetRef<UnitData> data = database && database->units ? database->units->playerData : nullptr;
    unit->Setup(std::move(team), std::move(data), StrategyManager::Orders::Defend);
}

void CombatPlayer::Respawn() {
    PlayerCharacter* character = GetCharacter();
    if (!character) return;
    const Engine::Vector3 spawn = GetSpawnPos();
    // The unit handles its own return to the spawn point. A character without one is shown, moved
    // and animated here, through its motor if it has one.
    if (PlayerCharacterUnit* unit = _unit.Get()) {
        unit->Respawn(spawn);
    } else {
        ToggleCharacter(true);
        if (Engine::CharacterMotor* motor = character->Movement()) {
            motor->SetPosition(spawn);
        } else {
            character->transform().SetPosition(spawn);
        }
        character->PlayRespawn();
    }
    Player::Respawn();
}

void CombatPlayer::GameUpdate(float deltaTime) {
    Player::GameUpdate(deltaTime);
    if (PlayerCharacterUnit* unit = _unit.Get()) unit->GameUpdate(deltaTime);
}

void CombatPlayer::HandleControlsInput(Engine::Vector2 input) {
    PlayerCharacterUnit* unit = _unit.Get();
    if (unit && unit->IsAvailable()) Player::HandleControlsInput(input);
}

void CombatPlayer::OnScreenTapHandler(Engine::Vector2 screenPos) {
    if (!CombatInstance::combatInitiated) return;
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return;
    const Engine::Ray ray = camera->ScreenPointToRay(Engine::Vector3(screenPos.x, screenPos.y, 0.0f));
    Engine::RaycastHit hit;
    // A sphere is swept instead of a thin ray, so a tap whose ray passes within 0.5 of a collider
    // still hits it.
    if (!Engine::Physics::SphereCast(ray.origin, TapRadius, ray.direction, hit, TapDistance, TapLayerMask)) return;
    if (!hit.collider) return;
    Unit* unit = hit.collider->gameObject().GetComponent<Unit>();
    // Team 0 is the player's own side, so a tap on a friend leaves the earlier suggestion in
    // place.
    if (unit && unit->GetTeamId() != 0 && unit->IsAvailable()) SetSuggestedTarget(unit);
}

void CombatPlayer::SetSuggestedTarget(Unit* unit) {
    PlayerCharacterUnit* own = _unit.Get();
    CombatComponent* combat = own ? own->Combat() : nullptr;
    if (combat) combat->SuggestedTarget = unit;
}
