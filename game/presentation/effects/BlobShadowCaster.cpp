#include "game/presentation/effects/BlobShadowCaster.h"

#include "engine/core/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "game/presentation/effects/FixedRotation.h"

void BlobShadowCaster::RegisterFields(Engine::TypeBinding<BlobShadowCaster>& b) {
    b.Field("shadowSprite", &BlobShadowCaster::shadowSprite)
        .Field("shadowColor", &BlobShadowCaster::shadowColor)
        .Field("offsetFromGround", &BlobShadowCaster::offsetFromGround)
        .Field("projectionLayers", &BlobShadowCaster::projectionLayers)
        .Field("shadowSize", &BlobShadowCaster::shadowSize)
        .Field("stickToGround", &BlobShadowCaster::stickToGround);
}

void BlobShadowCaster::Awake() { Toggle(true); }

Engine::SpriteRenderer* BlobShadowCaster::GetBlob() {
    if (Engine::SpriteRenderer* blob = _blobShadow.Get()) return blob;
    Engine::GameObject* object = world().CreateGameObject("Blob_Shadow");
    object->transform().SetParent(&transform(), false);
    auto* sprite = object->AddComponent<Engine::SpriteRenderer>();
    sprite->sprite = shadowSprite;
    sprite->color = shadowColor;
    sprite->sortingOrder = -5;
    Engine::Transform& t = object->transform();
    t.SetLocalScale(shadowSize);
    t.SetLocalPosition(Engine::Vector3::up() * offsetFromGround);
    // A quarter turn about its own left axis lays the sprite flat.
    t.SetLocalRotation(t.localRotation() * Engine::Quaternion::AngleAxis(90.0f, Engine::Vector3::right()));
    if (!stickToGround) object->AddComponent<FixedRotation>()->SetFixedRotation({90.0f, 0.0f, 0.0f});
    _blobShadow.Reset(sprite);
    return sprite;
}

void BlobShadowCaster::Toggle(bool value) { GetBlob()->gameObject().SetActive(value); }

void BlobShadowCaster::OverrideScale(float radius) {
    GetBlob()->transform().SetLocalScale({radius, radius, radius});
}

void BlobShadowCaster::Update() {
    if (!stickToGround) return;
    Engine::SpriteRenderer* blob = _blobShadow.Get();
    if (!blob) return;
    Engine::RaycastHit hit;
    const Engine::Vector3 origin = transform().position() + Engine::Vector3::up();
    if (Engine::Physics::Raycast(origin, Engine::Vector3::down(), hit, 5.0f, projectionLayers)) {
        _groundPosition = hit.point + Engine::Vector3::up() * offsetFromGround;
        _onGround = true;
    }
    // Over a gap there is no ground to sit on: the shadow keeps its last place (it would move with
    // its carrier as a child) rather than jump to the empty hit's zero point.
    if (_onGround) blob->transform().SetPosition(_groundPosition);
}
