/*
 * Deals the perk cards, animates them in and out and hands the picked perk to the player. Show
 * fills _perks through PreparePerks before the base popup takes over, because both animations walk
 * that list. A pick comes back through the callback given to each card's Setup into OnSelect,
 * which adds the perk and hides the popup. Enabling the component stops scaled time and disabling
 * it starts it again, so the hide animation and the text punch run on unscaled time.
 */
#include "game/ui/UIPerkSelectionPopup.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Tweens.h"
#include "game/base/character/Player.h"
#include "game/foundation/core/Extensions.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/data/PerkDatabase.h"
#include "game/foundation/scenes/CoreSceneManager.h"
#include "game/presentation/sound/SoundEffect.h"
#include "game/presentation/sound/Sounds.h"

void UIPerkSelectionPopup::RegisterFields(Engine::TypeBinding<UIPerkSelectionPopup>& b) {
    auto base = b.As<UIPopup>();
    UIPopup::RegisterFields(base);
    b.Field("perkPrefab", &UIPerkSelectionPopup::perkPrefab)
        .Field("perkList", &UIPerkSelectionPopup::perkList)
        .Field("pickText", &UIPerkSelectionPopup::pickText)
        .Method("OnClickAnywhere", &UIPerkSelectionPopup::OnClickAnywhere);
}

void UIPerkSelectionPopup::SetTimeScale(float scale) {
    // Does nothing when there is no scene manager.
    if (CoreSceneManager* scenes = The::CoreSceneManager.Get()) scenes->SetTimeScale(scale);
}

void UIPerkSelectionPopup::OnEnable() {
    UIPopup::OnEnable();
    SetTimeScale(0.0f);
}

void UIPerkSelectionPopup::OnDisable() {
    UIPopup::OnDisable();
    // Goes to 1 whatever the scale was before the popup opened; the earlier value is not kept.
    SetTimeScale(1.0f);
}

void UIPerkSelectionPopup::Show(bool animate) {
    // Must come first: the emptiness test below and the card animation both read the list it
    // fills.
    PreparePerks();
    const bool any = !_perks.empty();
    UIPopup::Show(animate && any);
    if (The::Sounds && The::Sounds->perkSelectionOpen) The::Sounds->perkSelectionOpen->Play(1.0f);
    // The base Show has already run here, so an empty popup is closed through the normal Hide,
    // without animation.
    if (!any) Hide(false);
}

void UIPerkSelectionPopup::PreparePerks() {
    if (perkList) {
        // Works on a copy of the child list, so destroying cards can't disturb the loop.
        std::vector<Engine::Transform*> cards = perkList->transform().children();
        for (Engine::Transform* card : cards) world().Destroy(&card->gameObject());
    }
    // Cleared before the early return below, so missing data or a missing prefab leaves an empty
    // list and Show closes the popup.
    _perks.clear();
    const PerkDatabase* perks =
        The::Resources && The::Resources->database ? The::Resources->database->perks.get() : nullptr;
    if (!perks || !perkPrefab || !perkList) return;
    std::vector<std::string> available;
    for (const std::string& id : perks->availablePerks)
        if (perks->IsPerkAvailable(id)) available.push_back(id);
    // One order, taken once.
    const std::vector<std::string> shuffled = Extensions::Shuffle(available);
    Engine::Ref<UIPerkSelectionPopup> self(this);
    // Five available perks give three cards, two give two, none gives an empty list.
    const size_t count = std::min(shuffled.size(), static_cast<size_t>(MaxCards));
    for (size_t i = 0; i < count; ++i) {
        Engine::GameObject* object = world().Instantiate(*perkPrefab, &perkList->transform());
        auto* card = object ? object->GetComponent<UIPerk>() : nullptr;
        if (!card) continue;
        // The card holds a Ref to the popup, not a bare pointer, and the callback tests it, so a
        // late pick after the popup is gone does nothing.
        card->Setup(shuffled[i], [self](UIPerk* perk, const std::string& id) {
            if (self) self->OnSelect(perk, id);
        });
        _perks.emplace_back(card);
    }
}

Engine::Sequence UIPerkSelectionPopup::CreateShowAnimation() {
    // Stops a fade still running on the group and makes it opaque before the new sequence is
    // built.
    if (_group) {
        Engine::Tweens::Kill(_group.Get());
        _group->SetAlpha(1.0f);
    }
    Engine::Sequence sequence = UIPopup::CreateShowAnimation();
    const float d = sequence.Duration();
    const int n = static_cast<int>(_perks.size());
    for (int k = 0; k < n; ++k) {
        UIPerk* card = _perks[static_cast<size_t>(k)].Get();
        if (!card || card->transform().childCount() == 0) continue;
        Engine::Transform& face = *card->transform().GetChild(0);
        face.SetLocalScale(Engine::Vector3::zero());
        // Start times count back from the end of the base animation, d. With three cards they are
        // d - 0.15, d - 0.10 and d - 0.05, so the last card finishes 0.20 s after d.
        sequence.Insert(d - static_cast<float>(n - k) * CardStagger,
                        Engine::Tweens::Scale(face, 1.0f, CardSeconds).SetEase(Engine::Ease::OutBack));
    }
    if (The::Sounds && The::Sounds->perkAppear) The::Sounds->perkAppear->Play(1.0f);
    return sequence;
}

Engine::Sequence UIPerkSelectionPopup::CreateHideAnimation() {
    Engine::Tweens::Kill(&transform());
    Engine::Sequence sequence = Engine::Tweens::NewSequence();
    for (const auto& perk : _perks) {
        if (!perk) continue;
        // Picked and unpicked cards play together, since each part is joined at the same start;
        // the interval below then holds the popup a little longer.
        Engine::Sequence part = perk->Selected ? perk->AnimateSelection() : perk->AnimateDeselection();
        if (part) sequence.Join(part);
    }
    sequence.AppendInterval(UIPopup::AnimationSeconds);
    // Unscaled because the time scale is 0 while the popup is open. The target is what lets the
    // Kill above find this sequence on a later call.
    return sequence.SetUnscaled().SetTarget(&transform());
}

void UIPerkSelectionPopup::OnSelect(UIPerk*, const std::string& id) {
    if (The::Player) The::Player->AddPerk(id);
    if (The::Sounds && The::Sounds->perkSelectionSelect) The::Sounds->perkSelectionSelect->Play(1.0f);
    Hide(true);
}

void UIPerkSelectionPopup::OnClickAnywhere() {
    if (!pickText) return;
    Engine::Transform& t = pickText->transform();
    Engine::Tweens::Kill(&t);
    // A killed punch can leave the text at an in-between size; resetting it keeps quick repeated
    // clicks from adding up.
    t.SetLocalScale(Engine::Vector3(1.0f, 1.0f, 1.0f));
    Engine::Tweens::PunchScale(t, Engine::Vector3(0.25f, 0.25f, 0.25f), 0.5f, 1, 1.0f).SetUnscaled().SetTarget(&t);
}
