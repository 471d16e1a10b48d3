/*
 * Shows one level's tile as normal or completed and marks the current one. Setup derives the look
 * from the saved scenario index and from UIProgressMap::animateNext; when a hop is due it leaves
 * the highlight off, and the map calls Unlock on landing to switch it on.
 */
#include "game/ui/UIProgressTile.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Tweens.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/save/SaveController.h"
#include "game/ui/UIProgressMap.h"

void UIProgressTile::RegisterFields(Engine::TypeBinding<UIProgressTile>& b) {
    b.Field("playerPlacement", &UIProgressTile::playerPlacement)
        .Field("cardPlacement", &UIProgressTile::cardPlacement)
        .Field("tileHighlight", &UIProgressTile::tileHighlight)
        .Field("stateNormal", &UIProgressTile::stateNormal)
        .Field("stateCompleted", &UIProgressTile::stateCompleted);
}

void UIProgressTile::Setup(int level) {
    const int32_t current = SaveController::General().GetScenarioIndex();
    // Level 0 is exempt from the wait because the token never hops onto it, so no Unlock would
    // follow from a hop.
    if (tileHighlight) tileHighlight->SetActive(level == current && (!UIProgressMap::animateNext || level == 0));
    // With scenario 3, tiles 0 to 2 are completed; tile 3 and the later ones are both normal.
    SetState(level < current ? State::Completed : State::Normal);
}

void UIProgressTile::SetState(State state) {
    _state = state;
    // The two looks exclude each other, and either object may be absent.
    if (stateNormal) stateNormal->SetActive(state == State::Normal);
    if (stateCompleted) stateCompleted->SetActive(state == State::Completed);
}

void UIProgressTile::Unlock() {
    // Comes first so that the normal look is active when it is punched below.
    SetState(State::Normal);
    const GameResourcesData* data = The::Resources ? The::Resources->database.get() : nullptr;
    if (data && data->progressTileUnlockEffect) {
        Engine::GameObject* effect = world().Instantiate(*data->progressTileUnlockEffect, &transform());
        if (auto* particles = effect->GetComponent<Engine::ParticleSystem>()) particles->Play();
    }
    if (tileHighlight) tileHighlight->SetActive(true);
    if (Engine::GameObject* normal = stateNormal.Get()) {
        Engine::Transform& t = normal->transform();
        Engine::Tweens::Kill(&t);
        Engine::Tweens::PunchPosition(t, t.localPosition() + Engine::Vector3::down() * 0.5f, PunchSeconds, 10, 1.0f)
            .SetEase(Engine::Ease::InOutSine);
    }
}

Engine::Transform& UIProgressTile::GetPlayerPlacement() const {
    // Falls back to the tile itself, so callers get a valid reference without checking.
    return playerPlacement ? *playerPlacement : transform();
}

Engine::Transform& UIProgressTile::GetCardPlacement() const {
    return cardPlacement ? *cardPlacement : transform();
}
