#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/time/AnimationCurve.h"
#include "game/presentation/animation/FromToTimer.h"

namespace Engine {
class Renderer;
class Image;
class CanvasGroup;
}  // namespace Engine

// A from-to animation of the alpha of a sprite, a mesh renderer's own material, an interface image
// or a canvas group. Without the chosen kind of target it removes itself when created.
class FromToFade : public FromToTimer {
public:
    enum class RendererType : int32_t { SpriteRenderer = 0, MeshRenderer = 1, Image = 2, CanvasGroup = 3 };
    enum class LoopType : int32_t { Yoyo = 0, Restart = 1 };

    RendererType rendererType = RendererType::SpriteRenderer;
    bool useCurve = false;
    EasingKind ease = EasingKind::EaseInQuad;
    Engine::AnimationCurve curve{{{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}}};
    float from = 0.0f;
    float to = 0.0f;
    Engine::Ref<Engine::Transform> targetObject;
    LoopType loopType = LoopType::Yoyo;
    Engine::Ref<Engine::Renderer> target;
    Engine::Ref<Engine::Image> imageTarget;
    Engine::Ref<Engine::CanvasGroup> groupTarget;

    static void RegisterFields(Engine::TypeBinding<FromToFade>& b);

    void Awake() override;
    void Start() override;

    void SendUpdate(float t) override;
    void CompleteStep() override;
    float Evaluate(float t) const;
};
