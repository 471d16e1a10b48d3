#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <string>

// A flat sprite shadow under a character or animal, made on first need. Ground-following shadows
// sit on what a short downward ray hits and stay where they were over a gap.
class BlobShadowCaster : public Engine::Component {
public:
    std::string shadowSprite;
    Engine::Color shadowColor = Engine::Color::black();
    float offsetFromGround = 0.0f;
    int32_t projectionLayers = 0;
    Engine::Vector3 shadowSize = Engine::Vector3::one();
    bool stickToGround = false;
    Engine::Ref<Engine::SpriteRenderer> _blobShadow;

    static void RegisterFields(Engine::TypeBinding<BlobShadowCaster>& b);

    void Awake() override;
    void Update() override;

    Engine::SpriteRenderer* GetBlob();
    void Toggle(bool value);
    void OverrideScale(float radius);

private:
    Engine::Vector3 _groundPosition;
    bool _onGround = false;
};
