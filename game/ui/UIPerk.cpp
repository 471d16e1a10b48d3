/*
 * Fills a perk card and animates how it is picked or passed over. Setup stores the id and the
 * callback, reads the texts and sprites from the perk database, and lights the stars by tier, with
 * the last lit one blinking. OnSelection reports a tap to the owner through the callback. The two
 * Animate methods return sequences, so the caller can wait on them or extend them; both rely on
 * the stars as Setup left them and end the blink before touching a star image.
 */
#include "game/ui/UIPerk.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITweens.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/data/GameUtils.h"
#include "game/foundation/data/PerkDatabase.h"

void UIPerk::RegisterFields(Engine::TypeBinding<UIPerk>& b) {
    b.Field("title", &UIPerk::title)
        .Field("description", &UIPerk::description)
        .Field("icon", &UIPerk::icon)
        .Field("secondaryIcon", &UIPerk::secondaryIcon)
        .Field("bg", &UIPerk::bg)
        .Field("field", &UIPerk::field)
        .Field("stars", &UIPerk::stars)
        .Field("pickEffects", &UIPerk::pickEffects)
        .Field("evol", &UIPerk::evol)
        .Field("newPerk", &UIPerk::newPerk)
        .Field("standartImg", &UIPerk::standartImg)
        .Field("evoImg", &UIPerk::evoImg)
        .Field("starVfx", &UIPerk::starVfx)
        .Method("OnSelection", &UIPerk::OnSelection);
}

int UIPerk::Tier(const std::string& perkId) {
    if (perkId.empty()) return 0;
    const char last = perkId.back();
    // Only the final character counts: an id ending in 2 gives 2, one ending in 12 also gives 2,
    // and one ending in a letter gives 0.
    return last >= '0' && last <= '9' ? last - '0' : 0;
}

void UIPerk::Setup(const std::string& perkId, std::function<void(UIPerk*, const std::string&)> onSelection) {
    _perkId = perkId;
    _callback = std::move(onSelection);
    const GameResourcesData* database =
        The::Resources && The::Resources->database ? The::Resources->database.get() : nullptr;
    // Without a perk database the texts and sprites stay as they are, while the tier display below
    // still works from the id alone.
    if (database && database->perks) {
        const PerkData& data = database->perks->GetPerkData(perkId);
        if (title) title->SetText(data.title);
        if (description) description->SetText(GameUtils::Stylize(data.description));
        if (icon) icon->sprite = data.icon;
        if (secondaryIcon) {
            // A perk without a second icon hides the image, so a card that is set up again does
            // not keep the previous one.
            secondaryIcon->gameObject().SetActive(!data.secondaryIcon.empty());
            if (!data.secondaryIcon.empty()) secondaryIcon->sprite = data.secondaryIcon;
        }
        auto found = database->perkGroupBg.find(data.group);
        if (bg && found != database->perkGroupBg.end()) bg->sprite = found->second;
    }

    const int tier = Tier(perkId);
    // Tier 2 with three stars lights indexes 0 and 1 and turns 2 off; a tier above the number of
    // stars lights them all.
    for (size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->SetActive(static_cast<int>(i) < tier);
    const bool evolution = tier == 3;
    if (evol) evol->SetActive(evolution);
    if (newPerk) newPerk->SetActive(tier == 1);
    if (field) field->sprite = evolution ? evoImg : standartImg;

    // The game is paused while the cards show, so the blink runs in real time.
    if (Engine::GameObject* star = LastActiveStar()) {
        if (auto* image = star->GetComponent<Engine::Image>()) {
            // Ends an earlier blink on this image before a new one starts from transparent. The
            // loop count of -1 repeats without end, so it runs until a Kill with the same target.
            Engine::Tweens::Kill(image);
            image->SetAlpha(0.0f);
            Engine::UITweens::Fade(*image, 1.0f, 0.5f).SetLoops(-1, Engine::LoopType::Yoyo).SetUnscaled().SetTarget(image);
        }
    }
}

Engine::GameObject* UIPerk::LastActiveStar() const {
    // Searches from the back, so after Setup this is the star of the card's own tier. It tests the
    // star's own active flag, which does not depend on whether its parents are active.
    for (auto it = stars.rbegin(); it != stars.rend(); ++it)
        if (*it && (*it)->activeSelf()) return it->Get();
    return nullptr;
}

Engine::Transform* UIPerk::FirstChild() const {
    return transform().childCount() > 0 ? transform().GetChild(0) : nullptr;
}

void UIPerk::OnSelection() {
    // Set before the callback, so the owner already sees this card as selected when it is called.
    Selected = true;
    if (_callback) _callback(this, _perkId);
}

Engine::Sequence UIPerk::AnimateSelection() {
    // The effects start even on a card without stars, which then returns an empty sequence.
    for (const auto& effect : pickEffects)
        if (effect) effect->SetActive(true);
    Engine::GameObject* star = LastActiveStar();
    if (!star) return {};
    Engine::Transform& starT = star->transform();
    auto* starImage = star->GetComponent<Engine::Image>();
    if (starImage) {
        Engine::Tweens::Kill(starImage);
        // The star starts invisible and at three times its size, then shrinks into place below.
        starImage->SetColor(Engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    }
    Engine::Tweens::Kill(&starT);
    starT.SetLocalScale(Engine::Vector3(3.0f, 3.0f, 3.0f));

    // With a card child and a star image, the card grows from 0 to 0.15 s, the star shrinks from
    // 0.15 to 0.45 s while fading in over its first 0.1 s, the star effect fires at 0.45 s, and
    // the punch ends at 0.85 s.
    Engine::Sequence sequence = Engine::Tweens::NewSequence();
    Engine::Transform* card = FirstChild();
    if (card) sequence.Append(Engine::Tweens::Scale(*card, 1.1f, 0.15f));
    sequence.Append(Engine::Tweens::Scale(starT, 1.0f, 0.3f).SetEase(Engine::Ease::InBack));
    if (starImage) sequence.Join(Engine::UITweens::Fade(*starImage, 1.0f, 0.1f));
    Engine::Ref<Engine::GameObject> vfx = starVfx;
    Engine::Ref<Engine::GameObject> starRef(star);
    // Captures refs instead of the card, and reads the star's position only when the effect fires,
    // after the star has settled.
    sequence.AppendCallback([vfx, starRef] {
        if (!vfx || !starRef) return;
        vfx->transform().SetPosition(starRef->transform().position());
        vfx->SetActive(true);
    });
    if (card) sequence.Append(Engine::Tweens::PunchScale(*card, Engine::Vector3(0.05f, 0.05f, 0.05f), 0.4f, 1, 1.0f));
    // Targeting the card lets the whole sequence be killed through it.
    return sequence.SetTarget(this);
}

Engine::Sequence UIPerk::AnimateDeselection() {
    for (const auto& star : stars) {
        auto* image = star ? star->GetComponent<Engine::Image>() : nullptr;
        if (!image) continue;
        // The blink would go on changing the star's alpha during the fade, so it is stopped and
        // the star set to plain white.
        Engine::Tweens::Kill(image);
        image->SetColor(Engine::Color::white());
    }
    Engine::Sequence sequence = Engine::Tweens::NewSequence();
    // Without a CanvasGroup nothing fades, but the sequence still lasts 0.25 s, so a caller
    // waiting on it keeps the same timing.
    if (auto* group = GetComponent<Engine::CanvasGroup>())
        sequence.Append(Engine::UITweens::Fade(*group, 0.0f, 0.25f));
    else
        sequence.AppendInterval(0.25f);
    return sequence;
}
