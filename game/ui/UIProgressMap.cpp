/*
 * Lays out the level tiles and moves the player's token over them. Setup prepares the tiles, then
 * either puts the token on the current one or, when animateNext is set, lets Hop carry it there
 * from the tile before. On landing, Hop collects the tile's card, unlocks the tile and starts the
 * idle loop. A card has to be laid with PlaceCard before the landing to be collected, as
 * _unlockableMap is the link between the two.
 */
#include "game/ui/UIProgressMap.h"

#include <algorithm>

#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Sequence.h"
#include "engine/time/Tweens.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/data/LevelDatabase.h"
#include "game/foundation/save/SaveController.h"
#include "game/presentation/sound/Sounds.h"

namespace {

// Shared by the cards and their collect effect, so both are on the same layer.
constexpr int kCardLayer = 5;

// Takes a member pointer, so the sound is looked up when it plays; a missing sound set or effect
// is silent.
void PlaySound(Engine::AssetRef<SoundEffect> Sounds::*effect) {
    const Sounds* sounds = The::Sounds.get();
    if (sounds && sounds->*effect) (sounds->*effect)->Play(1.0f);
}

const GameResourcesData* Data() { return The::Resources ? The::Resources->database.get() : nullptr; }

int LevelCount() {
    const GameResourcesData* data = Data();
    // Zero when the resources or the level list are missing.
    return data && data->levels ? static_cast<int>(data->levels->levelReferences.size()) : 0;
}

// Recurses through the children, so nested parts of an effect get the layer too.
void SetLayerDeep(Engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (Engine::Transform* child : object.transform().children()) SetLayerDeep(child->gameObject(), layer);
}

// A tween of one local coordinate, so the other two stay where they are.
Engine::Tween LocalMoveY(Engine::Transform& t, float end, float duration) {
    // The tween may outlive the object: both lambdas go through this Ref and do nothing harmful
    // once it is empty.
    Engine::Ref<Engine::Transform> ref = &t;
    return Engine::Tweens::To([ref] { return ref ? ref->localPosition().y : 0.0f; },
                              [ref](float y) {
                                  if (Engine::Transform* moved = ref.Get()) {
                                      Engine::Vector3 p = moved->localPosition();
                                      p.y = y;
                                      moved->SetLocalPosition(p);
                                  }
                              },
                              end, duration)
        .SetTarget(&t);
}

} // namespace

void UIProgressMap::RegisterFields(Engine::TypeBinding<UIProgressMap>& b) {
    b.Field("progressTiles", &UIProgressMap::progressTiles)
        .Field("playerFigure", &UIProgressMap::playerFigure)
        .Field("unitCardsMap", &UIProgressMap::unitCardsMap)
        .Field("playerJumpEffect", &UIProgressMap::playerJumpEffect);
}

void UIProgressMap::Setup() {
    const int count = static_cast<int>(progressTiles.size());
    // Without tiles there is nothing to stand on.
    if (count == 0) return;
    const int scenario = SaveController::General().GetScenarioIndex();
    // Past the last tile the token stays on it: with 10 tiles, scenario 12 gives 9.
    const int current = std::clamp(scenario, 0, count - 1);
    const int levels = LevelCount();
    for (int i = 0; i < count; ++i) {
        // Tiles read animateNext here, so this must happen before Hop clears it.
        if (UIProgressTile* tile = progressTiles[i].Get()) tile->Setup(i);
        // Tested after the tile's setup, so the first tile past the known levels is still
        // prepared. With current 2 and 5 levels, tiles 0 to 5 are set up. With 2 levels, it stops
        // after tile 2 if a hop is due, otherwise after tile 3.
        if (i >= current && (i != current || animateNext) && i >= levels) break;
    }
    if (playerJumpEffect) playerJumpEffect->SetActive(false);
    // Tile 0 has no tile before it to hop from, and a scenario beyond the last tile has no new
    // tile to land on.
    if (current != 0 && scenario < count && animateNext) {
        Hop(current);
        return;
    }
    if (UIProgressTile* tile = progressTiles[current].Get(); tile && playerFigure)
        playerFigure->SetPosition(tile->GetPlayerPlacement().position());
    StartIdleLoop();
}

void UIProgressMap::Hop(int current) {
    // Used up at once, so the next Setup doesn't repeat the hop.
    animateNext = false;
    UIProgressTile* from = progressTiles[current - 1].Get();
    UIProgressTile* to = progressTiles[current].Get();
    Engine::Transform* token = playerFigure.Get();
    if (!token || !to) return;
    // Without the previous tile the hop starts wherever the token stands.
    const Engine::Vector3 start = from ? from->GetPlayerPlacement().position() : token->position();
    token->SetPosition(start);
    if (Engine::GameObject* effect = playerJumpEffect.Get()) {
        effect->transform().SetPosition(start);
        // Off and then on, so the effect is enabled afresh even if it was already active.
        effect->SetActive(false);
        effect->SetActive(true);
    }
    Engine::Ref<UIProgressTile> landing = to;
    Engine::Ref<UIProgressMap> self = this;
    Engine::Tweens::Jump(*token, to->GetPlayerPlacement().position(), JumpPower, 1, JumpSeconds)
        .SetDelay(HopDelay)
        .SetTarget(token)
        .OnStart([] {
            PlaySound(&Sounds::tileLandPlayerPawn);
            PlaySound(&Sounds::tileJumpPlayerPawn);
        })
        .OnComplete([self, landing] {
            // The map and the tile may both be gone by the time the jump ends, so each is checked
            // separately.
            UIProgressMap* map = self.Get();
            if (!map) return;
            if (UIProgressTile* tile = landing.Get()) {
                map->CollectCard(*tile);
                tile->Unlock();
            }
            // Started after the landing, because the loop takes its resting height from where the
            // token is then.
            map->StartIdleLoop();
        });
}

void UIProgressMap::StartIdleLoop() {
    Engine::Transform* token = playerFigure.Get();
    if (!token) return;
    const float height = token->position().y;
    // One round lasts 3.3 s: a 3 s wait, 0.15 s up with a full turn, 0.15 s down. Beyond360 is
    // needed because a 360 degree turn ends in the orientation it began with.
    Engine::Tweens::NewSequence()
        .AppendInterval(IdleWait)
        .Append(LocalMoveY(*token, height + IdleRise, IdleLegSeconds).SetEase(Engine::Ease::OutCirc))
        .Join(Engine::Tweens::LocalRotate(*token, {0.0f, 360.0f, 0.0f}, IdleLegSeconds, Engine::RotateMode::Beyond360))
        .Append(LocalMoveY(*token, height, IdleLegSeconds).SetEase(Engine::Ease::InCirc))
        .SetLoops(-1, Engine::LoopType::Restart)
        .SetTarget(token);
}

void UIProgressMap::PlaceCard(UIProgressTile& tile, const std::string& unitId) {
    Engine::Transform& at = tile.GetCardPlacement();
    Engine::GameObject* card = world().CreateGameObject("Card", &at);
    card->SetLayer(kCardLayer);
    auto* sprite = card->AddComponent<Engine::SpriteRenderer>();
    const auto found = unitCardsMap.find(unitId);
    // An unknown unit still gets a card object, just without a sprite, and it is collected like
    // the others.
    if (found != unitCardsMap.end()) sprite->sprite = found->second;
    sprite->sortingOrder = 1;
    // Keyed by the tile's address, which is how CollectCard finds the card.
    _unlockableMap[&tile] = card;
}

void UIProgressMap::CollectCard(UIProgressTile& tile) {
    const auto found = _unlockableMap.find(&tile);
    if (found == _unlockableMap.end()) return;
    Engine::GameObject* card = found->second.Get();
    // Forgotten before the animation starts, so a second call for this tile finds nothing to
    // collect.
    _unlockableMap.erase(found);
    if (!card) return;
    const GameResourcesData* data = Data();
    if (data && data->rewardCollectEffect) {
        // Parented to the tile, not the card, so it neither spins and shrinks with the card nor is
        // destroyed with it.
        Engine::GameObject* effect = world().Instantiate(*data->rewardCollectEffect, &tile.transform());
        effect->transform().SetPosition(card->transform().position());
        SetLayerDeep(*effect, kCardLayer);
        if (auto* particles = effect->GetComponent<Engine::ParticleSystem>()) particles->Play();
    }
    Engine::Transform& t = card->transform();
    // The rise and two full turns share the first 0.35 s; the shrink waits until 0.5 s and ends at
    // 0.75 s, when the card is destroyed.
    LocalMoveY(t, 3.5f, 0.35f).SetEase(Engine::Ease::OutCirc);
    Engine::Tweens::LocalRotate(t, {0.0f, 720.0f, 0.0f}, 0.35f, Engine::RotateMode::Beyond360)
        .SetEase(Engine::Ease::OutCirc)
        .SetTarget(&t)
        .OnStart([] { PlaySound(&Sounds::tileCardUnlock); });
    Engine::Ref<Engine::GameObject> shrinking = card;
    Engine::Tweens::ScaleX(t, 0.0f, 0.25f)
        .SetDelay(0.5f)
        .SetEase(Engine::Ease::InBack)
        .SetTarget(&t)
        .OnComplete([shrinking] {
            // Uses the current world instead of the map's, so the clean-up doesn't depend on the
            // map still existing.
            if (Engine::GameObject* gone = shrinking.Get()) Engine::World::Current().Destroy(gone);
        });
}
