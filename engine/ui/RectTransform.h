#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Bounds.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"

namespace Engine {

template <class T> class TypeBinding;
class ContentSizeFitter;
class LayoutElement;
class LayoutGroup;
class Text;

// The rectangle of a widget, beside its Transform. The transform stays the truth: the anchored
// position is read from the local position, so transform tweens move widgets. Size along an axis is
// (anchorMax - anchorMin) x parent size + sizeDelta; the local xy is the parent rect's min +
// lerp(anchorMin, anchorMax, pivot) x parent size + anchoredPosition. A parent resize keeps the
// anchored position of its children. Rects made in code are 100 x 100, centred on their anchor.
class RectTransform : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    static void RegisterFields(TypeBinding<RectTransform>& b);

    Vector2 anchorMin() const { return _anchorMin; }
    Vector2 anchorMax() const { return _anchorMax; }
    Vector2 pivot() const { return _pivot; }
    Vector2 sizeDelta() const { return _sizeDelta; }
    Vector2 anchoredPosition() const;
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    // Several at once, with one pass over the children.
    void SetAnchorsAndSize(Vector2 anchorMin, Vector2 anchorMax, Vector2 sizeDelta, Vector2 anchoredPosition);

    // In the rect's own space: (-pivot x size, size).
    Rect rect() const;
    Vector2 size() const;
    // Bottom-left, top-left, top-right, bottom-right, in world space.
    void GetWorldCorners(Vector3 corners[4]) const;
    void GetLocalCorners(Vector3 corners[4]) const;
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    RectTransform* parentRect() const;
    // World to local, cached while neither this transform nor an ancestor changes.
    const Matrix4x4& worldToLocal() const;
    const Matrix4x4& localToWorld() const;
    // Both at the cost of one check, for hit tests that need the two, and the transform's version
    // they were made for (its version() now).
    void WorldMatrices(const Matrix4x4*& toWorld, const Matrix4x4*& toLocal, uint64_t& version) const {
        toWorld = &localToWorld();
        toLocal = &_worldToLocal;
        version = _matrixVersion;
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The layout components on this object, looked up once per change of its component list.
    struct LayoutParts {
        Ref<LayoutElement> element;
        Ref<LayoutGroup> group;
        Ref<ContentSizeFitter> fitter;
        Ref<Text> text;
    };
    const LayoutParts& layoutParts() const;

    // The rect behind a transform, or null.
    static RectTransform* Of(const Transform& t);
    // The object's rect, added (100 x 100, centred) when it has none: every widget has one.
    static RectTransform& Ensure(GameObject& object);

private:
    Vector2 ParentSize() const;
    Vector2 ReferencePoint() const;
    // Takes the local position as the truth for the current parent (first use, or after a reparent).
    void EnsureSynced() const;
    void Apply(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 sizeDelta, Vector2 anchored);
    void ChildrenFollow();
    void ParentChanged();
    void MarkLayout();

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100.0f, 100.0f};
    std::optional<Vector2> _fileAnchoredPosition;
    mutable Vector2 _reference;
    mutable const Transform* _syncedParent = nullptr;
    mutable bool _synced = false;
    mutable uint64_t _matrixVersion = ~uint64_t{0};
    mutable const Transform* _matrixParent = nullptr;
    mutable Matrix4x4 _localToWorld;
    mutable Matrix4x4 _worldToLocal;
    mutable Ref<RectTransform> _parentRect;
    mutable const Transform* _parentRectOf = nullptr;
    mutable LayoutParts _parts;
    mutable size_t _partsCount = ~size_t{0};
    mutable bool _partsHad[4] = {false, false, false, false};
};

}  // namespace Engine
