/*
 * Independent helpers for timing, chance, device state and geometry; the one state they share
 * between calls is the cached screen rectangle. Some random helpers draw from the engine's
 * generator, while those given a std::mt19937 repeat their results for the same seed and order of
 * calls.
 */
#include "game/foundation/core/Utils.h"

#include "engine/camera/Camera.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/time/Time.h"

#include <cmath>
#include <limits>
#include <stdexcept>

void Utils::Timer::Run(float delta) {
    time += delta;
    if (time > interval) {
        // Subtracting keeps the overshoot, so firings do not drift: with interval 1, a time of
        // 1.25 fires and leaves 0.25. A delta of 2.5 leaves 1.5, and the next Run fires again.
        time -= interval;
        if (call) call();
    }
}

void Utils::Timer::ForceActivation() {
    // Progress made so far is dropped, so the next regular firing is a full interval away.
    time = 0.0f;
    if (call) call();
}

bool Utils::CoinFlip() {
    return Engine::Random::Range(0, 2) == 0;
}

bool Utils::HasConnection() {
    return Engine::Application::internetReachability() != Engine::NetworkReachability::NotReachable;
}

int64_t Utils::GetTimestamp() {
    return static_cast<int64_t>(std::trunc(Engine::Time::deviceClockUnix()));
}

int32_t Utils::GetTimestampInt() {
    return static_cast<int32_t>(GetTimestamp());
}

Engine::Vector2 Utils::RandomPointInAnnulus(float minRadius, float maxRadius) {
    Engine::Vector2 direction = Engine::Random::insideUnitCircle();
    // A draw this close to the center gives no usable direction; the result is then the zero
    // point, whatever the radii.
    direction = direction.magnitude() > 1e-5f ? direction.normalized() : Engine::Vector2::zero();
    return direction * Engine::Random::Range(minRadius, maxRadius);
}

Engine::Vector3 Utils::RandomPointInAnnulusVector3(float minRadius, float maxRadius) {
    Engine::Vector2 p = RandomPointInAnnulus(minRadius, maxRadius);
    // The flat point is laid on the ground plane: its y becomes z.
    return {p.x, 0.0f, p.y};
}

int Utils::RandomRange(std::mt19937& mt, int min, int max) {
    if (max < min) throw std::invalid_argument("RandomRange: max is below min");
    // Counted in 64 bits, since max - min + 1 can exceed an int.
    int64_t span = static_cast<int64_t>(max) - min + 1;
    // Built from the raw draw, because the standard distributions may give other numbers in
    // another library. For 3 to 5 the span is 3, and a draw of 7 gives 3 + 7 % 3 = 4.
    int64_t draw = static_cast<int64_t>(mt() >> 1);
    return static_cast<int>(min + draw % span);
}

float Utils::RandomExclusive(std::mt19937& mt) {
    return static_cast<float>(mt() / 4294967296.0);
}

Engine::Vector3 Utils::GetQuadraticCoordinates(float t, Engine::Vector3 start, Engine::Vector3 middle,
                                               Engine::Vector3 end) {
    float u = 1.0f - t;
    // The weights add up to 1: t = 0.5 gives 0.25, 0.5 and 0.25. The curve begins at start and
    // finishes at end, while middle only pulls it.
    return start * (u * u) + middle * (2.0f * t * u) + end * (t * t);
}

Engine::Rect Utils::screenBounds;

bool Utils::VisibleByCamera(const Engine::Vector3 corners[4], const Engine::Camera& cam) {
    if (screenBounds.width == 0.0f)
        screenBounds = Engine::Rect(0, 0, static_cast<float>(cam.pixelWidth()), static_cast<float>(cam.pixelHeight()));
    for (int i = 0; i < 4; ++i) {
        Engine::Vector3 s = cam.WorldToScreenPoint(corners[i]);
        if (screenBounds.Contains({s.x, s.y})) return true;
    }
    return false;
}
