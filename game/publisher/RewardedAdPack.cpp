/*
 * Runs the cycle of a pack in the world: shown, paid by an ad, hidden, shown again. Setup finds
 * the visual, creates the button and ends in Activate, which shows both and has the derived class
 * fill in its reward. A successful Reward clears active and hides the button; the derived class
 * then sets activateAt and calls Disable. GameUpdate compares activateAt with the clock and calls
 * Activate again, while the trigger methods show the button's offer as the player comes and goes.
 */
#include "game/publisher/RewardedAdPack.h"

#include "engine/camera/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Tweens.h"
#include "engine/ui/Canvas.h"
#include "game/base/controls/CameraManager.h"
#include "game/base/resources/BaseLookups.h"
#include "game/foundation/core/GameTime.h"
#include "game/foundation/core/The.h"
#include "game/foundation/core/TweenHelpers.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/scenes/CoreSceneManager.h"
#include "game/presentation/sound/Sounds.h"
#include "game/ui/world/UIResourcePackAd.h"

namespace {

void PlayAt(Engine::AssetRef<SoundEffect> Sounds::*effect, Engine::Vector3 at) {
    if (const Sounds* sounds = BaseLookups::SoundRegistry()) BaseLookups::Play3D(sounds->*effect, at);
}

}  // namespace

void RewardedAdPack::Setup() {
    child = transform().childCount() > 0 ? transform().GetChild(0) : nullptr;
    const GameResourcesData* central = BaseLookups::CentralData();
    // A button that is already set is kept, so a second Setup does not create another.
    if (!uiPack && child && central && central->resourcePackAdPrefab) {
        Engine::GameObject* button = world().Instantiate(*central->resourcePackAdPrefab, child.Get());
        uiPack = button ? button->GetComponent<UIResourcePackAd>() : nullptr;
        Engine::Camera* camera = The::CameraManager ? The::CameraManager->GetMainCamera() : nullptr;
        if (button && camera) {
            if (auto* canvas = button->GetComponent<Engine::Canvas>()) canvas->worldCamera = camera;
            // Gives the button the camera's rotation as it is now; it is not updated afterwards.
            button->transform().SetRotation(camera->transform().rotation());
        }
    }
    // Comes last because Enable needs child and SetupPackUI needs uiPack.
    Activate();
}

void RewardedAdPack::Activate() {
    // An active pack is left alone; UpdateState is the way to refresh its reward and button.
    if (active) return;
    activateAt = 0;
    active = true;
    Enable();
    // Must precede SetupPackUI, which in a derived class may show the reward computed here.
    UpdateReward();
    SetupPackUI();
}

void RewardedAdPack::Enable() {
    if (child) TweenHelpers::ToggleWithScaleAnim(*child, true, false, 1.0f);
    Jump(0.25f, 0.0f);
    ToggleCollider(true);
}

void RewardedAdPack::Jump(float duration, float delay) {
    if (!child) return;
    // The jump ends at local zero, so the visual comes to rest on the pack's own position.
    Engine::Tweens::LocalJump(*child, Engine::Vector3::zero(), JumpPower, 1, duration).SetDelay(delay);
}

// Hides the visual and stops the trigger but leaves this component subscribed, so GameUpdate can
// still bring the pack back.
void RewardedAdPack::Disable() {
    if (child) TweenHelpers::ToggleWithScaleAnim(*child, false, false, 1.0f);
    ToggleCollider(false);
}

void RewardedAdPack::Reward(bool success) {
    waitingForResponse = false;
    if (!success) return;
    active = false;
    if (UIResourcePackAd* ui = uiPack.Get()) {
        ui->gameObject().SetActive(false);
        ui->ToggleButton(false);
    }
}

void RewardedAdPack::UpdateState() {
    UpdateReward();
    SetupPackUI();
}

void RewardedAdPack::SetupPackUI() {
    if (UIResourcePackAd* ui = uiPack.Get()) ui->gameObject().SetActive(true);
}

void RewardedAdPack::GameUpdate(float deltaTime) {
    (void)deltaTime;
    // An activateAt of 0 means no return is planned, so such a pack stays away until something
    // else calls Activate.
    if (activateAt > 0 && !active && GameTime::Now() >= activateAt) Activate();
}

void RewardedAdPack::OnEnable() {
    if (The::CoreSceneManager) The::CoreSceneManager->SubscribeForUpdate(this);
}

void RewardedAdPack::OnDisable() {
    if (The::CoreSceneManager) The::CoreSceneManager->UnsubscribeForUpdate(this);
}

void RewardedAdPack::OnTriggerEnter(Engine::Collider& other) {
    if (other.layer() != PlayerLayer) return;
    if (UIResourcePackAd* ui = uiPack.Get()) ui->ToggleButton(true);
    PlayAt(&Sounds::resourcePackPopup, transform().position());
}

void RewardedAdPack::OnTriggerExit(Engine::Collider& other) {
    if (other.layer() != PlayerLayer) return;
    if (UIResourcePackAd* ui = uiPack.Get()) ui->ToggleButton(false);
    PlayAt(&Sounds::resourcePackPopupHide, transform().position());
}

void RewardedAdPack::ToggleCollider(bool on) {
    if (auto* collider = GetComponent<Engine::Collider>()) collider->SetEnabled(on);
}
