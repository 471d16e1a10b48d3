#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Vector.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/foundation/core/Utils.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class Camera;
class RectTransform;
class ScrollRect;
class MeshRenderer;
}

// Walks the integers from `first` to `last`, both included.
struct IntEnumerator {
    struct Iterator {
        int value;
        int operator*() const { return value; }
        Iterator& operator++() {
            ++value;
            return *this;
        }
        bool operator==(const Iterator&) const = default;
    };
    int first = 0;
    int last = -1;
    Iterator begin() const { return {first}; }
    Iterator end() const { return {last < first ? first : last + 1}; }
};

// A two-dimensional array indexed [first][second].
template <class T> using Grid = std::vector<std::vector<T>>;

// Small shared helpers: numbers, vectors, colours, collections, grids and scene objects.
class Extensions {
public:
    // Rounds to the nearest multiple of `interval`; halves and above go up.
    static int RoundOff(int number, int interval);
    static int RoundOffToInt(float floatingNumber, int interval);
    static int Wrap(int value, int max);
    static float Map(float value, float from1, float to1, float from2, float to2);
    static float Map01(float value, float from, float to);
    static float MapClamped(float value, float from1, float to1, float from2, float to2);
    static bool Approx(float value, float other);
    static bool Approx(Engine::Quaternion q1, Engine::Quaternion q2, float precision);
    static bool InRange(Engine::Vector3 v, Engine::Vector3 t, float range);
    static bool InRange(Engine::Vector3 v, Engine::Vector3 t, float range, float& sqrDistance);
    static std::string KiloFormat(int num, const std::string& format);
    // Throws std::invalid_argument for a part that is not an integer.
    static std::vector<int> SplitToInt(const std::string& str, char splitter);
    static std::string SplitPascalCase(const std::string& input, char splitCharacter);

    static Engine::Vector2 SetX(Engine::Vector2 v, float x) { return {x, v.y}; }
    static Engine::Vector2 SetY(Engine::Vector2 v, float y) { return {v.x, y}; }
    static Engine::Vector3 SetX(Engine::Vector3 v, float x) { return {x, v.y, v.z}; }
    static Engine::Vector3 SetY(Engine::Vector3 v, float y) { return {v.x, y, v.z}; }
    static Engine::Vector3 SetZ(Engine::Vector3 v, float z) { return {v.x, v.y, z}; }
    static Engine::Vector3 Set(Engine::Vector3 v, std::optional<float> x, std::optional<float> y,
                               std::optional<float> z) {
        return {x.value_or(v.x), y.value_or(v.y), z.value_or(v.z)};
    }
    static Engine::Vector3 Add(Engine::Vector3 v, float x, float y, float z) {
        return {v.x + x, v.y + y, v.z + z};
    }
    static Engine::Vector3 AddX(Engine::Vector3 v, float x) { return {v.x + x, v.y, v.z}; }
    static Engine::Vector3 AddY(Engine::Vector3 v, float y) { return {v.x, v.y + y, v.z}; }
    static Engine::Vector3 AddZ(Engine::Vector3 v, float z) { return {v.x, v.y, v.z + z}; }
    // Counter-clockwise by `rot` degrees.
    static Engine::Vector2 RotateBy(Engine::Vector2 v, float rot);
    // A random float between a.x and a.y.
    static float Randomize(Engine::Vector2 a) { return Engine::Random::Range(a.x, a.y); }
    static Engine::Vector3 ToVec3(Engine::Vector4 v) { return {v.x, v.y, v.z}; }
    static Engine::Color SetA(Engine::Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }
    // All zero when the text does not parse.
    static Engine::Color ToColor(const std::string& hash);
    static Engine::Vector4 ToVector4(Engine::Color c) { return {c.r, c.g, c.b, c.a}; }
    static Engine::Color LinearToGamma(Engine::Color c);

    // Of equal distances the first wins; with size >= 0 only the first max(1, size) are examined.
    template <class T>
    static T* GetClosest(const std::vector<T*>& value, Engine::Vector3 from, int size = -1);
    // Of equal distances the highest index wins; -1 when empty.
    static int FindClosest(const std::vector<Engine::Vector3>& collection, Engine::Vector3 point);
    // A new random order on every call, drawn from the engine's seedable random source.
    template <class T> static std::vector<T> Shuffle(const std::vector<T>& source);
    // In place; the same seed gives the same order.
    template <class T> static std::vector<T>& ShuffleSeeded(std::vector<T>& source, std::mt19937& mt);
    // Nothing for an empty list. A seed other than 0 re-seeds the engine's random source first.
    template <class T> static std::optional<T> PickRandom(const std::vector<T>& list, int seed = 0);
    // Nothing for an empty list (and the generator is left as it was).
    template <class T> static std::optional<T> RandomSeeded(const std::vector<T>& list, std::mt19937& mt);
    // Throws std::out_of_range for an empty list.
    template <class T> static const T& PickClamped(const std::vector<T>& list, int index);
    template <class K, class V> static V& GetOrDefault(std::map<K, V>& map, const K& key) { return map[key]; }
    // 0 .. number - 1.
    static IntEnumerator GetEnumerator(int number) { return {0, number - 1}; }
    static IntEnumerator GetEnumerator(int start, int end) { return {start, end}; }

    // Element k goes to [k mod width][height - 1 - k / width].
    template <class T> static Grid<T> OneToTwoDim(const std::vector<T>& array1D, int width, int height);
    template <class T> static std::vector<T> TwoToOneDim(const Grid<T>& array2D);
    // Along the second index.
    template <class T> static void ReverseRows(Grid<T>& array2D);
    // Along the first index.
    template <class T> static void ReverseColumns(Grid<T>& array2D);
    template <class T> static Grid<T> ReversedColumnsCopy(const Grid<T>& array2D);

    // The key went down this frame; unless ignoreShift, only while the left shift key is not held.
    static bool Down(Engine::KeyCode key, bool ignoreShift);
    static bool Hold(Engine::KeyCode key);

    // The object itself, a component's object, or null.
    static Engine::GameObject* GetGameObject(Engine::Object* object);
    template <class T> static T* GetOrAddComponent(Engine::GameObject& object) {
        if (auto* c = object.GetComponent<T>()) return c;
        return object.AddComponent<T>();
    }
    static int ActiveChildCount(const Engine::Transform& transform);
    static void DestroyChildren(Engine::Transform& transform);
    static void SetLayerRecursively(Engine::GameObject& object, int layer);
    // The renderers' world bounds combined; an empty box for no renderers.
    static Engine::Bounds GetTotalBounds(const std::vector<Engine::MeshRenderer*>& renderers);

    // How many of the rect's four world corners project inside the screen rectangle.
    static int CountCornersVisibleFrom(const Engine::RectTransform& rect, const Engine::Camera& camera);
    static bool IsFullyVisibleFrom(const Engine::RectTransform& rect, const Engine::Camera& camera) {
        return CountCornersVisibleFrom(rect, camera) == 4;
    }
    static bool IsVisibleFrom(const Engine::RectTransform& rect, const Engine::Camera& camera) {
        return CountCornersVisibleFrom(rect, camera) > 0;
    }
    // Stops the scroll view and its tweens and scrolls so that the item's centre comes to the view's
    // centre, as far as the content allows.
    static void ScrollToRectTransformVertical(Engine::ScrollRect& scroll, const Engine::RectTransform& item);
};

template <class T> T* Extensions::GetClosest(const std::vector<T*>& value, Engine::Vector3 from, int size) {
    size_t limit = size < 0 ? value.size() : std::min(value.size(), static_cast<size_t>(std::max(1, size)));
    T* best = nullptr;
    float bestDistance = 0.0f;
    for (size_t i = 0; i < limit; ++i) {
        T* candidate = value[i];
        if (!candidate) continue;
        float d = (candidate->transform().position() - from).sqrMagnitude();
        if (!best || d < bestDistance) {
            best = candidate;
            bestDistance = d;
        }
    }
    return best;
}

template <class T> std::vector<T> Extensions::Shuffle(const std::vector<T>& source) {
    std::vector<std::pair<std::pair<uint64_t, uint64_t>, size_t>> keyed;
    keyed.reserve(source.size());
    // Keys from the engine's random source, so a run's --seed repeats the order.
    auto key = [] {
        uint64_t k = 0;
        for (int part = 0; part < 4; ++part)
            k = (k << 16) | static_cast<uint64_t>(Engine::Random::Range(0, 0x10000));
        return k;
    };
    for (size_t i = 0; i < source.size(); ++i) {
        const uint64_t high = key();
        keyed.push_back({{high, key()}, i});
    }
    std::sort(keyed.begin(), keyed.end());
    std::vector<T> out;
    out.reserve(source.size());
    for (const auto& k : keyed) out.push_back(source[k.second]);
    return out;
}

template <class T> std::vector<T>& Extensions::ShuffleSeeded(std::vector<T>& source, std::mt19937& mt) {
    for (size_t n = source.size(); n >= 1; --n) {
        auto j = static_cast<size_t>(Utils::RandomExclusive(mt) * static_cast<float>(n));
        if (j >= n) j = n - 1;
        std::swap(source[j], source[n - 1]);
    }
    return source;
}

template <class T> std::optional<T> Extensions::PickRandom(const std::vector<T>& list, int seed) {
    if (seed != 0) Engine::Random::InitState(static_cast<uint32_t>(seed));
    if (list.empty()) return std::nullopt;
    return list[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(list.size())))];
}

template <class T> std::optional<T> Extensions::RandomSeeded(const std::vector<T>& list, std::mt19937& mt) {
    if (list.empty()) return std::nullopt;
    return list[static_cast<size_t>(Utils::RandomRange(mt, 0, static_cast<int>(list.size()) - 1))];
}

template <class T> const T& Extensions::PickClamped(const std::vector<T>& list, int index) {
    if (list.empty()) throw std::out_of_range("PickClamped on an empty list");
    return list[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))];
}

template <class T> Grid<T> Extensions::OneToTwoDim(const std::vector<T>& array1D, int width, int height) {
    if (width <= 0 || height <= 0 ||
        array1D.size() > static_cast<size_t>(width) * static_cast<size_t>(height))
        throw std::invalid_argument("OneToTwoDim: the list does not fit the grid");
    Grid<T> out(static_cast<size_t>(width), std::vector<T>(static_cast<size_t>(height)));
    for (size_t k = 0; k < array1D.size(); ++k) {
        size_t w = static_cast<size_t>(width);
        out[k % w][static_cast<size_t>(height) - 1 - k / w] = array1D[k];
    }
    return out;
}

template <class T> std::vector<T> Extensions::TwoToOneDim(const Grid<T>& array2D) {
    std::vector<T> out;
    if (array2D.empty()) return out;
    size_t height = array2D[0].size();
    for (size_t y = height; y-- > 0;) {
        for (const auto& column : array2D) out.push_back(column[y]);
    }
    return out;
}

template <class T> void Extensions::ReverseRows(Grid<T>& array2D) {
    for (auto& column : array2D) std::reverse(column.begin(), column.end());
}

template <class T> void Extensions::ReverseColumns(Grid<T>& array2D) {
    std::reverse(array2D.begin(), array2D.end());
}

template <class T> Grid<T> Extensions::ReversedColumnsCopy(const Grid<T>& array2D) {
    Grid<T> copy = array2D;
    ReverseColumns(copy);
    return copy;
}
