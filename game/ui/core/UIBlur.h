#pragma once

#include <memory>
#include <optional>

#include "engine/core/Color.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/TranslucentImage.h"
#include "engine/ui/TranslucentImageSource.h"

namespace Engine {
template <class T> class TypeBinding;
}

// Sets up a blurred translucent background image from designer values, copied once at creation.
class UIBlur : public Engine::Component {
public:
    // The scene's blur source, found by type and kept until it is destroyed.
    static inline Engine::Ref<Engine::TranslucentImageSource> source;
    // A copy of the source's blur settings taking every blur's strength and depth; the source keeps
    // its own settings.
    static inline std::optional<Engine::TranslucentImageSource::BlurConfig> configClone;
    // Made once for every blurred image.
    static inline std::shared_ptr<Engine::Material> translucentMat;

    Engine::Color blurTint = Engine::Color::white();
    float spriteBlending = 0.0f;
    float vibrancy = 1.0f;
    float brightness = 0.0f;
    float flatten = 0.0f;
    float blurStrength = 100.0f;
    int maxDepth = 1;
    int maxUpdateRate = 0;
    int downsample = 1;

    static void RegisterFields(Engine::TypeBinding<UIBlur>& b);

    void Awake() override;
    void OnEnable() override;

    Engine::TranslucentImage* GetTranslucentImage() const { return _translucentImg.Get(); }

    static void ResetForTests();

private:
    Engine::Ref<Engine::TranslucentImage> _translucentImg;
};
