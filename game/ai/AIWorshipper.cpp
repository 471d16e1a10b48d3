/*
 * Moves a follower through three states held in two flags: walking to its spot, chanting, and
 * fleeing. Init must come first, as it makes the body and takes the spot. GameUpdate then asks for
 * the walk, keeps the move animation in step with the agent and starts the chant on arrival. In
 * the combat scene an event of the main building switches the follower to fleeing, which nothing
 * in this class undoes.
 */
#include "game/ai/AIWorshipper.h"

#include "engine/time/Tweens.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/ai/FollowerCreator.h"
#include "game/base/character/Character.h"
#include "game/base/character/CharacterBody.h"
#include "game/base/character/CharacterTools.h"
#include "game/base/worship/WorshipPlace.h"
#include "game/base/worship/WorshipperSpot.h"
#include "game/combat/MainBuildingUnit.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameUtils.h"
#include "game/foundation/scenes/CoreSceneManager.h"

void AIWorshipper::RegisterFields(Engine::TypeBinding<AIWorshipper>& b) {
    (void)b;
}

void AIWorshipper::OnEnable() {
    if (The::CoreSceneManager) The::CoreSceneManager->SubscribeForUpdate(this);
}

void AIWorshipper::OnDisable() {
    if (The::CoreSceneManager) The::CoreSceneManager->UnsubscribeForUpdate(this);
}

void AIWorshipper::OnDestroy() {
    // The handler captures this follower, so it must be removed before the follower is gone, or
    // the building would call into a destroyed object.
    if (MainBuildingUnit* unit = _mainBuilding.Get()) unit->onBecameTargeted.Remove(_targetedHandler);
    _mainBuilding.Reset();
}

bool AIWorshipper::Init(WorshipPlace* worshipPlace) {
    Engine::GameObject* body = FollowerCreator::CreateBody(&transform());
    if (!body) return false;
    _pathfinder = GetComponent<Engine::IPathAgent>();
    _character = GetComponent<Character>();
    if (Character* character = _character.Get()) {
        character->Setup();
        if (CharacterTools* tools = character->Tools()) {
            tools->SetDefaultTool(CharacterTools::ToolType::Invalid);
            tools->EquipDefaultTool();
        }
    }
    _worshipPlace = worshipPlace;
    _spot = worshipPlace ? worshipPlace->GetEmptyWorshipperSpot() : nullptr;

    // Only in battle does the follower take the building's team colour, listen for it being
    // targeted and shrink to 0.8 of its body's scale.
    if (worshipPlace && world().scenes().activeSceneName() == GameUtils::COMBAT_SCENE) {
        if (auto* unit = worshipPlace->GetComponent<MainBuildingUnit>()) {
            if (CharacterBody* characterBody = _character ? _character->Body() : nullptr)
                characterBody->SetTeamColor(unit->GetTeamId());
            _mainBuilding = unit;
            _targetedHandler = unit->onBecameTargeted.Add([this] { AbandonWorshipPlace(); });
        }
        body->transform().SetLocalScale(body->transform().localScale() * BattleScale);
    }
    return true;
}

void AIWorshipper::SetMoving(bool value) {
    if (Character* character = _character.Get())
        if (CharacterBody* body = character->Body()) body->SetBool(MOVE, value);
}

void AIWorshipper::MoveToWorship() {
    WorshipperSpot* spot = _spot.Get();
    if (!spot) return;
    if (Engine::IPathAgent* agent = _pathfinder.Get()) agent->SetDestination(spot->transform().position());
    SetMoving(true);
}

void AIWorshipper::Worship() {
    // Without a spot it returns before setting _worshipping, so GameUpdate keeps running for this
    // follower.
    WorshipperSpot* spot = _spot.Get();
    if (!spot) return;
    _worshipping = true;
    if (Character* character = _character.Get())
        if (CharacterBody* body = character->Body()) body->SetTrigger(CHANT_START);
    if (WorshipPlace* place = _worshipPlace.Get()) {
        Engine::Transform& t = transform();
        const Engine::Vector3 toPlace = place->transform().position() - t.position();
        // A direction needs some length to give a rotation. The limit is on the squared distance:
        // 1e-8 stands for 0.0001 units, and closer than that the follower keeps its facing.
        if (toPlace.sqrMagnitude() > 1e-8f) {
            const Engine::Quaternion look = Engine::Quaternion::LookRotation(toPlace, Engine::Vector3::up());
            Engine::Tweens::To([&t] { return t.rotation(); }, [&t](Engine::Quaternion q) { t.SetRotation(q); },
                               look, 0.3f)
                .SetEase(Engine::Ease::InOutSine)
                .SetTarget(&t);
        }
    }
    spot->ToggleActive(true);
}

void AIWorshipper::AbandonWorshipPlace() {
    // The building can be targeted many times; only the first call sends the follower away.
    if (_fleeing) return;
    // Must be cleared, or GameUpdate would return early and never stop the move animation at the
    // end of the flight.
    _worshipping = false;
    _fleeing = true;
    SetMoving(true);
    WorshipPlace* place = _worshipPlace.Get();
    Engine::IPathAgent* agent = _pathfinder.Get();
    // The goal is relative to the place, not to the follower: a place at (10, 0, 5) sends it to
    // (23, 0, 35).
    if (place && agent) agent->SetDestination(place->transform().position() + FleeOffset);
}

void AIWorshipper::OnDestinationReached() {
    if (!_fleeing) Worship();
}

void AIWorshipper::GameUpdate(float deltaTime) {
    // The timer starts at 1 second and holds everything below back. With ticks of 0.25 seconds,
    // four are spent waiting and the fifth goes on.
    if (_spawnIdleTimer > 0.0f) {
        _spawnIdleTimer -= deltaTime;
        return;
    }
    if (_worshipping) return;
    Engine::IPathAgent* agent = _pathfinder.Get();
    const bool hasPath = agent && agent->hasPath();
    const bool reached = agent && agent->reachedEndOfPath();
    SetMoving(hasPath && !reached);
    if (reached && !_fleeing) Worship();
    // Asked again on every tick until the agent reports a path, so a request that found none is
    // repeated.
    if (!_fleeing && !hasPath && _spot) MoveToWorship();
}
