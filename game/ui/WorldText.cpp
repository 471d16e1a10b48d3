/*
 * Shows short texts in the world, such as damage numbers, that rise, fade and go back to a pool.
 * Spawn and SpawnOverlay pick a template and share SpawnFrom, which dresses a pooled label and
 * starts its animation; the end of that animation returns the label. SpawnStatic takes a separate
 * path and creates a lasting, unpooled text for the caller. As labels are reused, each spawn has
 * to reset whatever an earlier use left behind.
 */
#include "game/ui/WorldText.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Tweens.h"
#include "engine/ui/UITweens.h"
#include "game/foundation/core/Extensions.h"
#include "game/foundation/core/PoolManager.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameResources.h"

#include <set>

namespace {

const GameResourcesData* Database() {
    // Null if either the resources or their database are missing, so callers need one check.
    return The::Resources && The::Resources->database ? &*The::Resources->database : nullptr;
}

bool IsDefaultColor(Engine::Color c) {
    // Finds a colour whose four components are all practically zero. Opaque black does not match,
    // because its alpha of 1 counts in the sum.
    return c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a < 1e-10f;
}

// Once per template a run: damage numbers would repeat it at every hit.
std::set<std::string>& Warned() {
    static std::set<std::string> warned;
    return warned;
}

void WarnMissing(const char* prefabName) {
    // insert reports false in second when the name is already there, which makes one call both the
    // test and the mark.
    if (!Warned().insert(prefabName).second) return;
    Engine::Log::Warning("WorldText",
                         std::string("no ") + prefabName + " in the game resources; the text is not shown");
}

} // namespace

void WorldText::RegisterFields(Engine::TypeBinding<WorldText>& b) {
    b.Field("textMesh", &WorldText::textMesh)
        .Field("normalFont", &WorldText::normalFont)
        .Field("shadowFont", &WorldText::shadowFont);
}

void WorldText::ResetForTests() {
    Spawned() = SpawnRecord{};
    // Forgetting the names lets a later test see the warning again.
    Warned().clear();
}

void WorldText::Spawn(const std::string& text, Engine::Vector3 pos, Engine::Color color, float fontSize,
                      const std::string& iconName, bool withShadows) {
    const GameResourcesData* data = Database();
    SpawnFrom(data ? data->worldTextPrefab : nullptr, "worldTextPrefab", text, pos, color, fontSize, iconName,
              withShadows);
}

void WorldText::SpawnOverlay(const std::string& text, Engine::Vector3 pos, Engine::Color color,
                             float fontSize, const std::string& iconName) {
    const GameResourcesData* data = Database();
    SpawnFrom(data ? data->worldTextOverlayPrefab : nullptr, "worldTextOverlayPrefab", text, pos, color,
              fontSize, iconName, false);
}

void WorldText::SpawnFrom(const Engine::TemplateRef& prefab, const char* prefabName, const std::string& text,
                          Engine::Vector3 pos, Engine::Color color, float fontSize,
                          const std::string& iconName, bool withShadows) {
    // Recorded before any check, so the count covers requests and rises even when no label can be
    // shown.
    SpawnRecord& record = Spawned();
    ++record.count;
    record.text = text;
    record.pos = pos;
    record.fontSize = fontSize;

    if (!prefab) {
        WarnMissing(prefabName);
        return;
    }
    WorldText* label = PoolManager::Spawn<WorldText>(prefab, 1, 1);
    if (!label || !label->textMesh) {
        // The label was already taken from the pool, so it is handed back before giving up.
        if (label) PoolManager::Return(prefab, label);
        WarnMissing(prefabName);
        return;
    }
    Engine::Text& mesh = *label->textMesh;
    // Chosen at each spawn because a pooled label may still have the font of its last use. If
    // either font is unset, the template's font stays.
    if (!label->normalFont.empty() && !label->shadowFont.empty())
        mesh.font = withShadows ? label->shadowFont : label->normalFont;

    label->gameObject().SetActive(true);
    label->transform().SetPosition(pos);
    // Animate takes the height to rise from here, so it must be set before that call.
    label->_originalYPos = pos.y;

    // A colour left at its zero default would give black text, so it is read as white.
    if (IsDefaultColor(color)) color = Engine::Color::white();
    color = Extensions::LinearToGamma(color);
    // The caller's alpha is ignored: labels start opaque, which also undoes the fade of a previous
    // use.
    color.a = 1.0f;
    mesh.SetColor(color);
    mesh.characterSpacing = -5.0f;
    mesh.fontSize = fontSize;
    // A {0} in the text becomes the icon's sprite tag, so "+5 {0}" shows the number followed by
    // the icon.
    mesh.SetText(Engine::Format(text, {SPRITE_TAG_PREFIX + iconName + "\">"}));

    label->Animate(prefab);
}

void WorldText::Animate(const Engine::TemplateRef& prefab) {
    Engine::Transform& t = transform();
    // Tweens from an earlier use would fight the new ones over height and alpha.
    Engine::Tweens::Kill(&t);
    if (textMesh) Engine::Tweens::Kill(textMesh.Get());

    Engine::Transform* tp = &t;
    Engine::Sequence sequence = Engine::Tweens::NewSequence();
    // Climbs 2 units in one second, from 1 to 3 for example. The setter rereads the position and
    // changes y alone, so x and z stay as they are.
    sequence.Append(Engine::Tweens::To([tp] { return tp->position().y; },
                                       [tp](float y) {
                                           Engine::Vector3 p = tp->position();
                                           p.y = y;
                                           tp->SetPosition(p);
                                       },
                                       _originalYPos + 2.0f, 1.0f)
                        .SetEase(Engine::Ease::InOutSine));
    // The fade is inserted at 0.75 s, overlapping the last quarter second of the climb instead of
    // waiting for it.
    if (textMesh)
        sequence.Insert(
            0.75f, Engine::UITweens::Fade(*textMesh, 0.0f, FadeSeconds).SetEase(Engine::Ease::InOutSine));
    Engine::Ref<WorldText> self(this);
    // The template is captured by copy, as the reference may point to a temporary made in Spawn.
    // The label is held by Ref and checked, since it may be gone by then. Using the transform as
    // target lets the Kill calls here and in OnDestroy stop the whole sequence.
    sequence.SetTarget(&t).OnComplete([prefab, self] {
        if (self) PoolManager::Return(prefab, self.Get());
    });
}

Engine::Text* WorldText::SpawnStatic(const std::string& text, Engine::Vector3 pos, int fontSize,
                                     Engine::Transform* parent) {
    const GameResourcesData* data = Database();
    if (!data || !data->worldTextOverlayPrefab) {
        WarnMissing("worldTextOverlayPrefab");
        return nullptr;
    }
    // Without a parent the text goes under the shared Trashbin object.
    if (!parent) parent = The::Trashbin.Get();
    Engine::GameObject* object = Engine::World::Current().Instantiate(*data->worldTextOverlayPrefab, pos,
                                                                      Engine::Quaternion::identity(), parent);
    auto* label = object->GetComponent<WorldText>();
    // A template without this component still works if it has a text somewhere among its children.
    Engine::Text* mesh = label ? label->textMesh.Get() : object->GetComponentInChildren<Engine::Text>();
    if (!mesh) return nullptr;
    // Set as given: unlike in SpawnFrom, a {0} is not replaced by an icon.
    mesh->SetText(text);
    mesh->characterSpacing = -10.0f;
    mesh->fontSize = static_cast<float>(fontSize);
    return mesh;
}

void WorldText::FadeIn(bool animated) {
    if (!textMesh) return;
    if (!animated) {
        textMesh->SetAlpha(1.0f);
        return;
    }
    // A fade still running would keep writing alpha, so it is stopped before the start value is
    // set.
    Engine::Tweens::Kill(textMesh.Get());
    textMesh->SetAlpha(0.0f);
    Engine::UITweens::Fade(*textMesh, 1.0f, FadeSeconds).SetEase(Engine::Ease::InOutSine);
}

void WorldText::FadeOut(bool animated) {
    if (!textMesh) return;
    if (!animated) {
        textMesh->SetAlpha(0.0f);
        return;
    }
    Engine::Tweens::Kill(textMesh.Get());
    // Starts from full alpha, whatever an interrupted fade left, so the text always fades over the
    // whole range.
    textMesh->SetAlpha(1.0f);
    Engine::UITweens::Fade(*textMesh, 0.0f, FadeSeconds).SetEase(Engine::Ease::InOutSine);
}

void WorldText::OnDestroy() {
    // Tweens hold raw pointers to the transform, and the rise and fade are registered on two
    // targets, so both are stopped before the objects go.
    Engine::Tweens::Kill(&transform());
    if (textMesh) Engine::Tweens::Kill(textMesh.Get());
}
