/*
 * Adds the creature and its emerge cinematic to a building. Init puts an already built shrine
 * straight into its idle state, while reaching level 1 through LevelUp starts EmergeRoutine. That
 * routine takes away controls and UI, plays the scene and gives them back at its end, where it
 * also clears the objective pause set in LevelUp.
 */
#include "game/base/shrine/KrakenShrine.h"

#include "engine/time/Awaitables.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/Tween.h"
#include "game/base/buildings/InteractionArea.h"
#include "game/base/controls/CameraManager.h"
#include "game/base/controls/Controls.h"
#include "game/base/shrine/Kraken.h"
#include "game/foundation/core/The.h"
#include "game/ui/UIObjective.h"
#include "game/ui/core/UIManager.h"

void KrakenShrine::RegisterFields(Engine::TypeBinding<KrakenShrine>& b) {
    Engine::TypeBinding<Building> base = b.As<Building>();
    Building::RegisterFields(base);
    b.Field("kraken", &KrakenShrine::kraken)
        .Field("interactionAreaPosWhenBuilt", &KrakenShrine::interactionAreaPosWhenBuilt);
}

void KrakenShrine::Init() {
    Building::Init();
    if (GetLevel() <= 0) return;
    SetKrakenIdle();
    RepositionInteractionArea();
}

void KrakenShrine::LevelUp() {
    Building::LevelUp();
    // Later upgrades must not replay the cinematic, so only the step to level 1 goes on.
    if (GetLevel() != 1) return;
    UIObjective::pause = true;
    Engine::StartCoroutine(*this, EmergeRoutine());
}

void KrakenShrine::SetKrakenIdle() {
    if (Kraken* creature = kraken.Get()) creature->SkipToIdle();
}

void KrakenShrine::RepositionInteractionArea() {
    InteractionArea* area = GetInteractionArea();
    if (!area) return;
    // EmergeRoutine hides the area, so it has to be switched on again here as well as moved.
    area->gameObject().SetActive(true);
    area->transform().SetLocalPosition(interactionAreaPosWhenBuilt);
}

Engine::Routine KrakenShrine::EmergeRoutine() {
    Controls::Enabled = false;
    if (InteractionArea* area = GetInteractionArea()) area->gameObject().SetActive(false);
    if (UIManager* ui = The::UIManager.Get()) ui->ToggleUI(false, true);

    co_await Engine::WaitForSeconds(EmergeDelaySeconds);

    if (UIManager* ui = The::UIManager.Get()) {
        Engine::Tween toBlack = ui->ToggleBlackFade(true, FadeSeconds);
        // Waiting for full black hides the moment before the creature appears. The fade back is
        // not awaited, so the emerge animation and the camera start while the picture returns.
        co_await toBlack;
    }
    if (UIManager* ui = The::UIManager.Get()) ui->ToggleBlackFade(false, FadeSeconds);
    if (Kraken* creature = kraken.Get()) creature->Emerge();
    if (CameraManager* cameras = The::CameraManager.Get()) {
        Engine::Coroutine cinematic = cameras->PlayCthulhuEmergeCinematic();
        co_await cinematic;
    }

    // The area is in its new place before the controls come back.
    RepositionInteractionArea();
    Controls::Enabled = true;
    if (UIManager* ui = The::UIManager.Get()) ui->ToggleUI(true, true);
    UIObjective::pause = false;
}
