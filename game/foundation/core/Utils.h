#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/Vector.h"
#include "game/foundation/core/JsonWrap.h"

#include <cstdint>
#include <functional>
#include <random>

namespace Engine {
class Camera;
}

// Random points, seeded random numbers, Unix time and a repeating timer.
class Utils {
public:
    // A repeating timer driven by the caller's deltas.
    class Timer {
    public:
        Timer(float duration, std::function<void()> callback)
            : interval(duration), call(std::move(callback)) {}

        float interval = 0.0f;
        std::function<void()> call;
        // Seconds since the last firing.
        float time = 0.0f;

        // Fires at most once per call.
        void Run(float delta);
        float Progress() const { return time / interval; }
        void Reset() { time = 0.0f; }
        void ForceActivation();
    };

    // The screen rectangle, filled on the first VisibleByCamera while its width is 0, kept for the run.
    static Engine::Rect screenBounds;
    // True when any corner's screen point lies inside screenBounds.
    static bool VisibleByCamera(const Engine::Vector3 corners[4], const Engine::Camera& cam);
    static void ResetForTests() { screenBounds = {}; }

    template <class T> using JsonWrap = ::JsonWrap<T>;
    template <class T> using JsonWrap2 = ::JsonWrap2<T>;

    static bool CoinFlip();
    static bool HasConnection();
    // The device clock in Unix seconds, fraction dropped.
    static int64_t GetTimestamp();
    static int32_t GetTimestampInt();

    // Uniform in the radius, not in the area.
    static Engine::Vector2 RandomPointInAnnulus(float minRadius, float maxRadius);
    static Engine::Vector3 RandomPointInAnnulusVector3(float minRadius, float maxRadius);

    // Both ends included; throws std::invalid_argument when max is below min.
    static int RandomRange(std::mt19937& mt, int min, int max);
    // In [0, 1) before the conversion to float (which may round up to 1).
    static float RandomExclusive(std::mt19937& mt);

    static Engine::Vector3 GetQuadraticCoordinates(float t, Engine::Vector3 start, Engine::Vector3 middle,
                                                   Engine::Vector3 end);
};
