/*
 * Puts a short-lived text on the interface: Spawn copies the template, places, colours and sizes
 * its text, then hands it to Animate, which raises and fades it. The end of the fade destroys the
 * object, so a caller must not rely on the returned pointer past about a second.
 */
#include "game/ui/world/UIFloatingText.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UITweens.h"
#include "game/foundation/core/The.h"
#include "game/foundation/core/TweenHelpers.h"
#include "game/foundation/data/GameResources.h"
#include "game/ui/core/UIManager.h"

namespace {
// Shared by all spawns, so a missing template or canvas is logged once and not for every text.
bool warned = false;
}

void UIFloatingText::RegisterFields(Engine::TypeBinding<UIFloatingText>& b) {
    b.Field("text", &UIFloatingText::text).Field("fitter", &UIFloatingText::fitter);
}

void UIFloatingText::ResetForTests() {
    warned = false;
}

UIFloatingText* UIFloatingText::Spawn(const std::string& label, Engine::RectTransform* parent,
                                      Engine::Vector2 offset, int fontSize, Engine::Color color,
                                      bool fitInParent) {
    const GameResources* resources = The::Resources.Get();
    Engine::TemplateRef prefab =
        resources && resources->database ? resources->database->uiFloatingText : nullptr;
    Engine::Transform* under = parent ? &parent->transform() : nullptr;
    if (!under && The::UIManager && The::UIManager->GetCanvas())
        under = &The::UIManager->GetCanvas()->transform();
    if (!prefab || !under) {
        if (!warned)
            Engine::Log::Warning("UI",
                                 prefab ? "no interface canvas for a floating text; it is not shown"
                                        : "no uiFloatingText in the game resources; the text is not shown");
        warned = true;
        return nullptr;
    }
    Engine::GameObject* object = Engine::World::Current().Instantiate(*prefab);
    object->transform().SetParent(under, false);
    auto* floating = object->GetComponent<UIFloatingText>();
    if (!floating || !floating->text) {
        Engine::Log::Warning("UI",
                             "uiFloatingText \"" + prefab->id() + "\" has no UIFloatingText with a text");
        // A copy without a usable text would never reach Animate, which is what gets a text
        // destroyed, so it is removed here.
        Engine::World::Current().Destroy(object);
        return nullptr;
    }
    Engine::Text& t = *floating->text;
    Engine::RectTransform& rect = t.rectTransform();
    rect.SetAnchoredPosition(rect.anchoredPosition() + offset);
    t.SetText(label);
    t.fontSize = static_cast<float>(fontSize);
    // Only a colour with all four channels near zero turns white; opaque black sums to 1 and stays
    // black.
    const bool transparentBlack =
        color.r * color.r + color.g * color.g + color.b * color.b + color.a * color.a < 1e-10f;
    t.SetColor(transparentBlack ? Engine::Color::white() : color);
    // Fitting needs an explicit parent; the canvas fallback does not count. The fitter is then
    // switched off, since it would size the rect from its content against the parent's size set
    // below.
    const bool fit = fitInParent && parent;
    if (floating->fitter) floating->fitter->SetEnabled(!fit);
    if (fit) rect.SetSizeDelta(parent->size());
    t.enableAutoSizing = fit;
    t.SetLayoutDirty();
    floating->Animate();
    return floating;
}

void UIFloatingText::Animate() {
    Engine::Text& t = *text;
    Engine::Tweens::Kill(&t);
    Engine::RectTransform& rect = t.rectTransform();
    // The goal is read from the current y, so the offset must be applied before this: a text at 40
    // rises to 240.
    Engine::UITweens::AnchorPosY(rect, rect.anchoredPosition().y + 200.0f, 1.0f)
        .SetEase(Engine::Ease::InOutSine);
    // The 0.7 delay and the 0.3 fade end together with the one-second rise, so destroying on the
    // fade does not cut the rise short.
    Engine::Tween fade =
        Engine::UITweens::Fade(t, 0.0f, 0.3f).SetDelay(0.7f).SetEase(Engine::Ease::InOutSine);
    TweenHelpers::DestroyOnComplete(fade, &gameObject());
}
