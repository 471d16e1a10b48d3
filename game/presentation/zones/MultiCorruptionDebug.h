#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

#include <array>
#include <random>
#include <string>
#include <vector>

// Up to 20 random coloured zone discs pushed as global shader arrays, with the list of those the
// camera sees. Its draws come from a generator of its own, so the game's shared random stream is
// left as it was.
class MultiCorruptionDebug : public Engine::Component {
public:
    static constexpr int MAX_SPHERES = 20;

    Engine::Ref<Engine::Transform> _globeHolder;
    std::vector<std::string> sphereTextures;
    int _visibleSphereCount = 0;
    std::array<Engine::Vector4, MAX_SPHERES> _centers{};
    std::array<float, MAX_SPHERES> _sqrRadii{};
    std::array<Engine::Vector4, MAX_SPHERES> _colors{};
    std::array<float, MAX_SPHERES> _visibleSpheres{};
    std::array<float, MAX_SPHERES> _textureIds{};
    std::vector<std::string> _textureArray;
    Engine::Ref<Engine::Camera> _cam;

    static void RegisterFields(Engine::TypeBinding<MultiCorruptionDebug>& b);
    // The scene's instance, or a new "CorruptionDebug" object carrying one.
    static MultiCorruptionDebug* Get();

    void Awake() override;
    void Start() override;
    void Update() override;

    void CreateRandomSpheres();
    void PushAllGlobals();
    bool IsVisible(int slot) const;

private:
    std::mt19937 _random{1};
    bool _hasTextureArray = false;
};
