/*
 * Stateless helpers for arithmetic, text, colours, geometry, scene objects and key input. Some are
 * thin layers over others: RoundOffToInt checks its range and hands over to RoundOff, MapClamped
 * limits the result of Map, and the short InRange discards the distance the longer one reports.
 * RoundOff, RoundOffToInt, Wrap and SplitToInt throw on input they cannot handle, while ToColor,
 * FindClosest and GetGameObject answer with a fallback value that the caller has to check for.
 */
#include "game/foundation/core/Extensions.h"

#include "engine/core/Mathf.h"
#include "engine/core/Format.h"
#include "engine/render/MeshRenderer.h"
#include "engine/camera/Camera.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"
#include "engine/time/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

int Extensions::RoundOff(int number, int interval) {
    if (interval == 0) throw std::invalid_argument("RoundOff: interval is 0");
    // Division truncates, so for a positive number q * interval is the multiple just below or at
    // it, and r is what is left over. With interval 10, 14 leaves 4, which is below 5, and gives
    // 10; 15 leaves 5 and gives 20.
    int q = number / interval;
    int r = number - q * interval;
    return r < interval / 2 ? q * interval : q * interval + interval;
}

int Extensions::RoundOffToInt(float floatingNumber, int interval) {
    // In the default rounding mode halves go to the even neighbour, so 2.5 becomes 2 and 3.5
    // becomes 4 before the interval is applied.
    double rounded = std::nearbyint(static_cast<double>(floatingNumber));
    // Rounding up adds one interval, which must still fit.
    double headroom = static_cast<double>(interval < 0 ? -interval : interval);
    // The test is negated so that NaN, which fails both comparisons, throws as well. Casting an
    // unchecked value to int would be undefined.
    if (!(rounded >= -2147483648.0 + headroom && rounded <= 2147483647.0 - headroom))
        throw std::out_of_range("RoundOffToInt: value outside the integer range");
    return RoundOff(static_cast<int>(rounded), interval);
}

int Extensions::Wrap(int value, int max) {
    if (max == 0) throw std::invalid_argument("Wrap: max is 0");
    // The remainder of a negative value is zero or negative, so adding max brings it to 1..max for
    // a positive max. The second remainder then turns max itself into 0: with max 5, -1 gives 4
    // and -5 gives 5, then 0.
    if (value < 0) value = max + (value % max);
    return value % max;
}

// Linear and not clamped: 5 from 0..10 to 20..40 gives 30, and 15 gives 50. from1 and to1 must
// differ, since their difference is the divisor.
float Extensions::Map(float value, float from1, float to1, float from2, float to2) {
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

float Extensions::Map01(float value, float from, float to) {
    return (to - from) * value + from;
}

float Extensions::MapClamped(float value, float from1, float to1, float from2, float to2) {
    // The bounds are sorted because std::clamp needs the lower one first, which lets a descending
    // target range such as 1 to 0 work.
    return std::clamp(Map(value, from1, to1, from2, to2), std::min(from2, to2), std::max(from2, to2));
}

bool Extensions::Approx(float value, float other) {
    // The tolerance grows with the larger magnitude, and the fixed floor keeps it above zero when
    // both values are at or near 0.
    return std::fabs(other - value) <
           std::max(1e-6f * std::max(std::fabs(value), std::fabs(other)), Engine::Mathf::Epsilon * 8.0f);
}

bool Extensions::Approx(Engine::Quaternion q1, Engine::Quaternion q2, float precision) {
    // The sign is dropped because q and -q describe the same rotation. Both inputs need unit
    // length for the dot product to measure the angle.
    return std::fabs(Engine::Quaternion::Dot(q1, q2)) >= 1.0f - precision;
}

bool Extensions::InRange(Engine::Vector3 v, Engine::Vector3 t, float range) {
    float sqrDistance = 0.0f;
    return InRange(v, t, range, sqrDistance);
}

bool Extensions::InRange(Engine::Vector3 v, Engine::Vector3 t, float range, float& sqrDistance) {
    // Written whether or not the point is in range, so the caller can reuse it. Comparing squares
    // avoids a square root, and a point exactly at the range counts as inside.
    sqrDistance = (v - t).sqrMagnitude();
    return sqrDistance <= range * range;
}

std::string Extensions::KiloFormat(int num, const std::string& format) {
    if (num > 999999)
        return Engine::FormatNumber(static_cast<double>(static_cast<float>(num) / 1e6f), format) + "M";
    // Negative numbers of any size also leave here, without a suffix. From 1000 up to 999999 the
    // value is divided by a thousand, so 1500 is formatted from 1.5.
    if (num < 1000) return std::to_string(num);
    return Engine::FormatNumber(static_cast<double>(static_cast<float>(num) / 1e3f), format) + "K";
}

std::vector<int> Extensions::SplitToInt(const std::string& str, char splitter) {
    std::vector<int> out;
    size_t start = 0;
    while (true) {
        size_t stop = str.find(splitter, start);
        std::string part = str.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
        // Surrounding blanks are allowed, as the integer parser of the original data allows them.
        size_t b = part.find_first_not_of(" \t");
        size_t e = part.find_last_not_of(" \t");
        std::string digits = b == std::string::npos ? "" : part.substr(b, e - b + 1);
        int value = 0;
        const char* first = digits.data();
        // std::from_chars does not accept a leading plus sign, so it is stepped over.
        if (!digits.empty() && digits[0] == '+') ++first;
        auto [end, error] = std::from_chars(first, digits.data() + digits.size(), value);
        // The end check refuses trailing text such as "12x", and the error code covers values too
        // large for int. An empty part throws too, so neither an empty string nor a trailing
        // splitter is accepted.
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
            throw std::invalid_argument("SplitToInt: \"" + part + "\" is not an integer");
        out.push_back(value);
        if (stop == std::string::npos) break;
        start = stop + 1;
    }
    return out;
}

std::string Extensions::SplitPascalCase(const std::string& input, char splitCharacter) {
    if (input.empty()) return input;
    auto isUpper = [](char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; };
    std::string out;
    out.reserve(input.size() * 2);
    for (size_t i = 0; i < input.size(); ++i) {
        char c = input[i];
        if (i == 0) {
            out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
            continue;
        }
        // A split needs a capital after a character that is not one, so "MoveSpeed" is divided
        // before the S but a run such as "HP" stays whole. The test reads the input, not the
        // output, so raising the first letter does not hide a split after it.
        if (isUpper(c) && !isUpper(input[i - 1])) out.push_back(splitCharacter);
        out.push_back(c);
    }
    return out;
}

Engine::Vector2 Extensions::RotateBy(Engine::Vector2 v, float rot) {
    float rad = rot * Engine::Mathf::Deg2Rad;
    float c = std::cos(rad);
    float s = std::sin(rad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Engine::Color Extensions::ToColor(const std::string& hash) {
    Engine::Color c;
    if (Engine::Color::TryParseHtml(hash, c)) return c;
    return {0, 0, 0, 0};
}

Engine::Color Extensions::LinearToGamma(Engine::Color c) {
    return {std::pow(c.r, 2.2f), std::pow(c.g, 2.2f), std::pow(c.b, 2.2f), c.a};
}

int Extensions::FindClosest(const std::vector<Engine::Vector3>& collection, Engine::Vector3 point) {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = collection.size(); i-- > 0;) {
        float d = (collection[i] - point).sqrMagnitude();
        // The first candidate is taken whatever its distance, so a non-empty collection never
        // yields -1. The strict comparison, with the walk going from the back, leaves ties with
        // the higher index.
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

Engine::GameObject* Extensions::GetGameObject(Engine::Object* object) {
    if (auto* go = dynamic_cast<Engine::GameObject*>(object)) return go;
    if (auto* component = dynamic_cast<Engine::Component*>(object)) return &component->gameObject();
    return nullptr;
}

int Extensions::ActiveChildCount(const Engine::Transform& transform) {
    int count = 0;
    // Looks at direct children only and at each child's own flag.
    for (Engine::Transform* child : transform.children()) {
        if (child->gameObject().activeSelf()) ++count;
    }
    return count;
}

void Extensions::DestroyChildren(Engine::Transform& transform) {
    // Works on a copy of the list, so the loop does not depend on what Destroy does to the
    // transform's children.
    std::vector<Engine::Transform*> children = transform.children();
    for (size_t i = children.size(); i-- > 0;) transform.world().Destroy(&children[i]->gameObject());
}

void Extensions::SetLayerRecursively(Engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (Engine::Transform* child : object.transform().children())
        SetLayerRecursively(child->gameObject(), layer);
}

int Extensions::CountCornersVisibleFrom(const Engine::RectTransform& rect, const Engine::Camera& camera) {
    // The rectangle is in camera pixels, the space in which the projected corners are compared
    // with it.
    Engine::Rect screen(0, 0, static_cast<float>(camera.pixelWidth()), static_cast<float>(camera.pixelHeight()));
    Engine::Vector3 corners[4];
    rect.GetWorldCorners(corners);
    int visible = 0;
    for (const auto& corner : corners) {
        Engine::Vector3 s = camera.WorldToScreenPoint(corner);
        if (screen.Contains({s.x, s.y})) ++visible;
    }
    return visible;
}

void Extensions::ScrollToRectTransformVertical(Engine::ScrollRect& scroll, const Engine::RectTransform& item) {
    scroll.StopMovement();
    Engine::Tweens::Kill(&scroll);
    Engine::RectTransform* content = scroll.content.Get();
    if (!content) return;
    Engine::Rect contentRect = content->rect();
    float viewHeight = scroll.viewRect().rect().height;
    float hidden = contentRect.height - viewHeight;
    // Content no taller than the view has nothing to scroll, and the division by hidden below
    // needs a positive value.
    if (hidden <= 0.0f) return;
    Engine::Vector3 itemCentre = item.localToWorld().MultiplyPoint3x4(
        {item.rect().center().x, item.rect().center().y, 0.0f});
    float fromTop = contentRect.yMax() - content->worldToLocal().MultiplyPoint3x4(itemCentre).y;
    // Position 1 is the top and 0 the bottom. With content 1000 high, a view of 400 and an item
    // centre 500 from the top, hidden is 600 and the result is 1 - 300 / 600 = 0.5. An item 100
    // from the top gives more than 1 and is clamped to the top.
    scroll.SetVerticalNormalizedPosition(Engine::Mathf::Clamp01(1.0f - (fromTop - viewHeight * 0.5f) / hidden));
}

Engine::Bounds Extensions::GetTotalBounds(const std::vector<Engine::MeshRenderer*>& renderers) {
    Engine::Bounds total;
    bool first = true;
    for (Engine::MeshRenderer* renderer : renderers) {
        if (!renderer) continue;
        // The first renderer's box replaces the default one instead of being merged with it, so
        // the default box cannot stretch the result. Null entries are skipped without using up
        // this step.
        if (first) {
            total = renderer->bounds();
            first = false;
        } else {
            total.Encapsulate(renderer->bounds());
        }
    }
    return total;
}

bool Extensions::Down(Engine::KeyCode key, bool ignoreShift) {
    auto& input = Engine::InputSystem::Current();
    return input.GetKeyDown(key) && (ignoreShift || !input.GetKey(Engine::KeyCode::LeftShift));
}

bool Extensions::Hold(Engine::KeyCode key) { return Engine::InputSystem::Current().GetKey(key); }
