/*
 * Scatters random zone discs over the ground and describes them to the shaders through global
 * arrays. Awake resets the slots, picks texture ids and has CreateRandomSpheres fill in positions,
 * radii and colours; Start then looks up the main camera. From there Update rebuilds the list of
 * visible slots each frame and pushes only that list and its length. All draws come from one
 * seeded generator, so changing their number or order changes the discs.
 */
#include "game/presentation/zones/MultiCorruptionDebug.h"

#include "engine/camera/Frustum.h"
#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/render/Shader.h"
#include "engine/scene/World.h"

#include <cmath>

namespace {

struct Ids {
    int positions = Engine::Shader::PropertyToID("_SpherePositions");
    int sqrRadii = Engine::Shader::PropertyToID("_SphereSqrRadii");
    int colors = Engine::Shader::PropertyToID("_SphereColors");
    int visibleCount = Engine::Shader::PropertyToID("_VisibleSphereCount");
    int visible = Engine::Shader::PropertyToID("_VisibleSpheres");
    int textures = Engine::Shader::PropertyToID("_SphereTextures");
    int textureIds = Engine::Shader::PropertyToID("_SphereTextureIds");
};

const Ids& PropertyIds() {
    static const Ids ids;
    return ids;
}

// Hue, saturation and value run from 0 to 1, and the hue picks one of six sectors. For h = 0.5, s
// = 1, v = 1 the scaled hue is 3, so sector 3 with f = 0 gives p = 0 and q = 1, which is cyan (0,
// 1, 1).
Engine::Color FromHsv(float h, float s, float v) {
    const float scaled = h * 6.0f;
    // A hue of exactly 1 scales to 6, and the modulo folds it back to sector 0, the same colour as
    // hue 0.
    const int sector = static_cast<int>(std::floor(scaled)) % 6;
    const float f = scaled - std::floor(scaled);
    const float p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
    switch (sector) {
        case 0: return {v, t, p, 1};
        case 1: return {q, v, p, 1};
        case 2: return {p, v, t, 1};
        case 3: return {p, q, v, 1};
        case 4: return {t, p, v, 1};
        default: return {v, p, q, 1};
    }
}

}  // namespace

void MultiCorruptionDebug::RegisterFields(Engine::TypeBinding<MultiCorruptionDebug>& b) {
    b.Field("sphereTextures", &MultiCorruptionDebug::sphereTextures);
}

MultiCorruptionDebug* MultiCorruptionDebug::Get() {
    Engine::World* world = Engine::World::CurrentOrNull();
    // Without a current world there is nowhere to search or create, so callers must be ready for
    // null.
    if (!world) return nullptr;
    if (auto* found = world->FindObjectOfType<MultiCorruptionDebug>()) return found;
    return world->CreateGameObject("CorruptionDebug")->AddComponent<MultiCorruptionDebug>();
}

void MultiCorruptionDebug::Awake() {
    // Seeding again here makes the sequence start from the same place, whatever was drawn before.
    _random.seed(1);
    _globeHolder.Reset(&world().CreateGameObject("Globe_Holder")->transform());
    // 512 x 512 RGB layers headless are only their names.
    if (!sphereTextures.empty()) {
        _textureArray = sphereTextures;
        _hasTextureArray = true;
    } else {
        Engine::Log::Warning("Corruption", "No sphere textures: every zone disc uses texture 0");
    }
    _visibleSphereCount = 0;
    // With no textures the upper bound would be -1, below the lower one, which the distribution
    // does not allow; the max keeps it at 0.
    std::uniform_int_distribution<int> textureId(0, std::max(0, static_cast<int>(sphereTextures.size()) - 1));
    for (int i = 0; i < MAX_SPHERES; ++i) {
        _centers[i] = {0, 0, 0, 0};
        _sqrRadii[i] = 0.0f;
        _colors[i] = {0, 0, 0, 1};
        _visibleSpheres[i] = 0.0f;
        // Drawing an id advances the generator, so assigning textures can also move the discs
        // drawn afterwards.
        _textureIds[i] = _hasTextureArray ? static_cast<float>(textureId(_random)) : 0.0f;
    }
    PushAllGlobals();
    CreateRandomSpheres();
}

void MultiCorruptionDebug::CreateRandomSpheres() {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
    std::uniform_real_distribution<float> sqrRadius(4.0f, 8.0f);
    for (int i = 0; i < MAX_SPHERES; ++i) {
        Engine::Vector3 p;
        // Points of the cube that fall outside the unit ball are drawn again. As the height is
        // then dropped, discs gather more densely towards the middle.
        do {
            p = {coordinate(_random), coordinate(_random), coordinate(_random)};
        } while (p.sqrMagnitude() > 1.0f);
        // Spreads the unit ball to within 50 units of the origin on the ground: (0.6, 0.3, -0.2)
        // becomes (30, 0, -10).
        _centers[i] = {p.x * 50.0f, 0.0f, p.z * 50.0f, 0.0f};
        // The draw is the squared radius, so 4 to 8 means radii from 2 to about 2.83.
        _sqrRadii[i] = sqrRadius(_random);
        // Separate declarators are evaluated from left to right; as three arguments of one call
        // the draws would have no fixed order.
        const float h = unit(_random), s = unit(_random), v = unit(_random);
        const Engine::Color c = FromHsv(h, s, v);
        _colors[i] = {c.r, c.g, c.b, c.a};
    }
    PushAllGlobals();
}

void MultiCorruptionDebug::PushAllGlobals() {
    const Ids& ids = PropertyIds();
    using Engine::Shader;
    // Each array goes out at its full length, used or not; the visible count tells how much of the
    // visible list applies.
    Shader::SetGlobalVectorArray(ids.positions, {_centers.begin(), _centers.end()});
    Shader::SetGlobalFloatArray(ids.sqrRadii, {_sqrRadii.begin(), _sqrRadii.end()});
    Shader::SetGlobalVectorArray(ids.colors, {_colors.begin(), _colors.end()});
    Shader::SetGlobalFloat(ids.visibleCount, static_cast<float>(_visibleSphereCount));
    Shader::SetGlobalFloatArray(ids.visible, {_visibleSpheres.begin(), _visibleSpheres.end()});
    if (_hasTextureArray) Shader::SetGlobalTextureArray(ids.textures, _textureArray);
    Shader::SetGlobalFloatArray(ids.textureIds, {_textureIds.begin(), _textureIds.end()});
}

void MultiCorruptionDebug::Start() { _cam.Reset(Engine::Camera::main()); }

bool MultiCorruptionDebug::IsVisible(int slot) const {
    const Engine::Camera* cam = _cam.Get();
    // Until Start has found a camera, or once it is gone, no disc counts as visible.
    if (!cam) return false;
    const Engine::Vector3 center(_centers[slot].x, _centers[slot].y, _centers[slot].z);
    // The diameter plus a margin of 1, so a squared radius of 4 gives 2 * 2 + 1 = 5.
    const float width = 2.0f * std::sqrt(_sqrRadii[slot]) + 1.0f;
    const Engine::Bounds box(center, {width, 0.1f, width});
    if (Engine::GeometryUtility::TestPlanesAABB(Engine::GeometryUtility::CalculateFrustumPlanes(*cam), box)) return true;
    // A second chance for a disc whose box fails the frustum test: its centre may still project
    // inside the camera's pixel area.
    const Engine::Vector3 screen = cam->WorldToScreenPoint(center);
    return screen.x > 0.0f && screen.y > 0.0f && screen.x < static_cast<float>(cam->pixelWidth()) &&
           screen.y < static_cast<float>(cam->pixelHeight());
}

void MultiCorruptionDebug::Update() {
    int count = 0;
    // Visible slots are packed to the front: if slots 2, 5 and 9 are seen, the list begins 2, 5, 9
    // and the count is 3. Entries past the count are left over from earlier frames and must not be
    // read.
    for (int i = 0; i < MAX_SPHERES; ++i)
        if (IsVisible(i)) _visibleSpheres[count++] = static_cast<float>(i);
    _visibleSphereCount = count;
    const Ids& ids = PropertyIds();
    Engine::Shader::SetGlobalFloat(ids.visibleCount, static_cast<float>(count));
    Engine::Shader::SetGlobalFloatArray(ids.visible, {_visibleSpheres.begin(), _visibleSpheres.end()});
}
