#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"

namespace Engine {
template <class T> class TypeBinding;
}

// A pooled floating text that rises above a world position, fades and goes back to its pool.
class WorldText : public Engine::Component {
public:
    static inline const std::string SPRITE_TAG_PREFIX = "<sprite=\"Resources_Atlas\" name=\"";
    static constexpr float FadeSeconds = 0.25f;

    Engine::Ref<Engine::Text> textMesh;
    std::string normalFont;
    std::string shadowFont;

    // Every spawn request, shown or not: what the callers' tests read.
    struct SpawnRecord {
        int count = 0;
        std::string text;
        Engine::Vector3 pos;
        float fontSize = 0.0f;
    };
    static SpawnRecord& Spawned() {
        static SpawnRecord record;
        return record;
    }

    static void RegisterFields(Engine::TypeBinding<WorldText>& b);

    // `text` is a format whose {0} stands for the icon's sprite tag.
    static void Spawn(const std::string& text, Engine::Vector3 pos, Engine::Color color, float fontSize,
                      const std::string& iconName, bool withShadows);
    static void SpawnOverlay(const std::string& text, Engine::Vector3 pos, Engine::Color color,
                             float fontSize, const std::string& iconName);
    // A label of its own (not pooled) from the overlay template.
    static Engine::Text* SpawnStatic(const std::string& text, Engine::Vector3 pos, int fontSize,
                                     Engine::Transform* parent);

    void FadeIn(bool animated);
    void FadeOut(bool animated);
    Engine::Text* GetTextMesh() const { return textMesh.Get(); }

    void OnDestroy() override;

    static void ResetForTests();

private:
    static void SpawnFrom(const Engine::TemplateRef& prefab, const char* prefabName, const std::string& text,
                          Engine::Vector3 pos, Engine::Color color, float fontSize,
                          const std::string& iconName, bool withShadows);
    void Animate(const Engine::TemplateRef& prefab);

    float _originalYPos = 0.0f;
};
