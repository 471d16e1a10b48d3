#pragma once

#include <string>

#include "engine/nav/IPathAgent.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "game/foundation/core/IUpdatable.h"

class Character;
class MainBuildingUnit;
class WorshipPlace;
class WorshipperSpot;

// A follower who walks to a free spot of its worship place and chants there; in battle it flees
// once the main building beside the place is targeted.
class AIWorshipper final : public Engine::Component, public IUpdatable {
public:
    static inline const std::string MOVE = "Move";
    static inline const std::string CHANT_START = "Chant_Start";
    static inline const std::string CHANT_FINISH = "Chant_Finish";
    static inline const Engine::Vector3 FleeOffset{13.0f, 0.0f, 30.0f};
    static constexpr float BattleScale = 0.8f;

    static void RegisterFields(Engine::TypeBinding<AIWorshipper>& b);

    // Gives the follower its body and binds it to the place (taking a free spot); false when no body
    // could be made, and the follower should not exist.
    bool Init(WorshipPlace* worshipPlace);
    void MoveToWorship();
    // Chants at its spot; a follower without a spot stays where it is.
    void Worship();
    void AbandonWorshipPlace();
    void OnDestinationReached();

    void GameUpdate(float deltaTime) override;

    bool IsWorshipping() const { return _worshipping; }
    bool IsFleeing() const { return _fleeing; }
    WorshipperSpot* GetSpot() const { return _spot.Get(); }
    Character* GetCharacter() const { return _character.Get(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetMoving(bool value);

    Engine::Ref<Character> _character;
    Engine::Ref<Engine::IPathAgent> _pathfinder;
    Engine::Ref<WorshipPlace> _worshipPlace;
    Engine::Ref<WorshipperSpot> _spot;
    bool _worshipping = false;
    bool _fleeing = false;
    float _spawnIdleTimer = 1.0f;
    Engine::Ref<MainBuildingUnit> _mainBuilding;
    int _targetedHandler = 0;
};
