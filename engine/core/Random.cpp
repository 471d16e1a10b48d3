/*
 * Draws every value from one shared Mersenne Twister, so a seed fixes the whole sequence and each
 * call shifts what later calls receive. The circle and sphere methods retry until a point fits, so
 * they use a varying number of draws.
 */
#include "engine/core/Random.h"

#include <random>

namespace Engine {

namespace {
std::mt19937& Generator() {
    // Built on first use with a fixed seed, so runs that never call InitState repeat.
    static std::mt19937 gen(5489u);
    return gen;
}
float Unit() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(Generator()() >> 8) / 16777215.0f;
}
}  // namespace

void Random::InitState(uint32_t seed) { Generator().seed(seed); }
float Random::value() { return Unit(); }

float Random::Range(float min, float max) { return min + (max - min) * Unit(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first, since max - min can overflow int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(Generator()() % span));
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 p = insideUnitSphere();
        // Points near the centre are redrawn because their direction is poorly defined.
        if (p.sqrMagnitude() > 1e-4f) return p.normalized();
    }
}

Quaternion Random::rotation() {
    float u1 = Unit(), u2 = Unit() * 2.0f * Mathf::PI, u3 = Unit() * 2.0f * Mathf::PI;
    // a and b satisfy a * a + b * b = 1, giving a unit quaternion.
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return Quaternion(a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)).normalized();
}

}  // namespace Engine
