#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"

namespace Engine {

// Position, rotation and scale of a game object within its parent, with ordered children.
class Transform : public Component {
public:
    Transform* parent() const { return _parent; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    size_t childCount() const { return _children.size(); }
    Transform* GetChild(size_t index) const { return _children[index]; }
    const std::vector<Transform*>& children() const { return _children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // Slash-separated path of child names ("Body/Hand").
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;

    Vector3 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 v);
    Quaternion localRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion q);
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(Vector3 v);
    Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    void SetPosition(Vector3 v);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }

    void Translate(Vector3 delta) { SetPosition(position() + delta); }
    void Rotate(Vector3 eulerDelta) { SetLocalRotation(_localRotation * Quaternion::Euler(eulerDelta)); }
    void LookAt(Vector3 target, Vector3 up = Vector3::up());

    // Grows on every change of this transform or an ancestor; lets others cache world poses.
    uint64_t version() const;

    // True once this transform or an ancestor changed pose, scale or parent since it was last
    // cleared; false after loading and instantiation. Only code clears it.
    bool hasChanged() const { return _changedFlag || version() != _clearedVersion; }
    void SetHasChanged(bool value) {
        _changedFlag = value;
        if (!value) _clearedVersion = version();
    }

    // A one-shot change notice for a cache of world poses: the next change of this transform or an
    // ancestor, a new parent or a new layer of its object puts it once on World::TakeChangedTransforms.
    void WatchChanges();
    // Ends this transform's own watch without a notice, for a cache that reads the coming change
    // itself; true when one was on. WatchChanges starts it again. Watches below are left as they are.
    bool EndWatchQuietly() {
        bool was = _watchSelf;
        _watchSelf = false;
        return was;
    }
    // The number the world's pose cache (the physics) gave this transform, so that a change notice
    // leads to its entry without a search; 0 for none. The cache checks that the entry is still its.
    uint32_t watchSlot() const { return _watchSlot; }
    void SetWatchSlot(uint32_t slot) { _watchSlot = slot; }

private:
    friend class World;
    friend class GameObject;
    void Touch() {
        ++_version;
        if (_watchSelf || _watchBelow) NoteChange();
    }
    // Lists this transform and every watched one below it, and ends their watches.
    void NoteChange();
    // Lists this transform alone when watched.
    void NoteOwnChange();
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::one();
    uint64_t _version = 0;
    uint64_t _clearedVersion = 0;
    bool _changedFlag = false;
    uint32_t _watchSlot = 0;
    bool _watchSelf = false;
    // Some transform below is watched (every ancestor of a watched transform has this set).
    bool _watchBelow = false;
    bool _listed = false;
};

}  // namespace Engine
