/*
 * Keeps a tree of local poses and works out world poses on demand by walking up through the
 * parents; no world pose is stored. Pose setters write local values and then call Touch, which
 * raises the version and starts a change notice if a watch is marked. Watches are one-shot:
 * WatchChanges marks the ancestors, and a change at one of them follows the marks down, lists the
 * watched transforms in the World and clears the marks.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/scene/World.h"

namespace Engine {

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return;  // no cycles
    // Read before the links change, since world values come from the current chain of parents.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    World& w = world();
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else {
        auto& roots = w._roots;
        roots.erase(std::remove(roots.begin(), roots.end(), &gameObject()), roots.end());
    }
    _parent = parent;
    // The version sum alone can miss a move. With own version 3 under a parent at 2 the sum is 5;
    // moved under a parent at 1, Touch makes it 4 + 1 = 5 again.
    _changedFlag = true;
    if (_parent) {
        _parent->_children.push_back(this);
    } else {
        w._roots.push_back(&gameObject());
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 ps = _parent ? _parent->lossyScale() : Vector3::one();
        // World scale 6 under a parent scale of 2 gives local 3. A parent axis of 0 cannot be
        // divided out, so the world value is kept as the local one.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        _localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    ++w._hierarchyChanges;
    Touch();
    // Comes last, when links and pose are settled: the new parent may differ from the old in being
    // active, so OnEnable or OnDisable handlers can run here.
    w.RefreshSubtree(&gameObject());
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

int Transform::GetSiblingIndex() const {
    const auto& list = _parent ? _parent->_children : std::vector<Transform*>{};
    if (!_parent) {
        const auto& roots = world()._roots;
        auto it = std::find(roots.begin(), roots.end(), &gameObject());
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    auto it = std::find(list.begin(), list.end(), this);
    return static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& list = _parent->_children;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Clamped against the list without this transform. Moving A to 2 in [A, B, C] leaves [B, C],
    // and inserting at 2 gives [B, C, A]. Negative indexes mean the front.
    size_t at = index < 0 ? 0 : std::min(static_cast<size_t>(index), list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void Transform::SetAsLastSibling() {
    if (_parent) SetSiblingIndex(static_cast<int>(_parent->_children.size()));
}

// Takes one name per round, so "Body/Hand" looks for "Body" here and then "Hand" below it. The
// first living child with the name wins, active or not; an empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->_children) {
            if (child->gameObject().IsAlive() && child->gameObject().name == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

// Counts a transform as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &other) return true;
    return false;
}

void Transform::SetLocalPosition(Vector3 v) {
    _localPosition = v;
    Touch();
}
void Transform::SetLocalRotation(Quaternion q) {
    _localRotation = q.normalized();
    Touch();
}
void Transform::SetLocalScale(Vector3 v) {
    _localScale = v;
    Touch();
}

Vector3 Transform::position() const {
    return _parent ? _parent->localToWorldMatrix().MultiplyPoint3x4(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vector3 v) {
    _localPosition = _parent ? _parent->worldToLocalMatrix().MultiplyPoint3x4(v) : v;
    Touch();
}

Quaternion Transform::rotation() const { return _parent ? _parent->rotation() * _localRotation : _localRotation; }

void Transform::SetRotation(Quaternion q) {
    _localRotation = (_parent ? Quaternion::Inverse(_parent->rotation()) * q : q).normalized();
    Touch();
}

// Multiplies axis by axis up the chain; the rotations in between take no part.
Vector3 Transform::lossyScale() const {
    return _parent ? Vector3::Scale(_parent->lossyScale(), _localScale) : _localScale;
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    return _parent ? _parent->localToWorldMatrix() * local : local;
}

void Transform::LookAt(Vector3 target, Vector3 up) {
    Vector3 d = target - position();
    // A target at this very position gives no direction, so the rotation is left alone.
    if (d.sqrMagnitude() > 0.0f) SetRotation(Quaternion::LookRotation(d, up));
}

void Transform::WatchChanges() {
    _watchSelf = true;
    // Can stop at the first marked ancestor, because everything above a marked one is marked
    // already.
    for (Transform* t = _parent; t && !t->_watchBelow; t = t->_parent) t->_watchBelow = true;
}

void Transform::NoteOwnChange() {
    if (!_watchSelf) return;
    _watchSelf = false;
    // A watch started again before the list is taken must not enter the transform twice.
    if (!_listed) {
        _listed = true;
        world()._changedTransforms.push_back(this);
    }
}

void Transform::NoteChange() {
    NoteOwnChange();
    if (!_watchBelow) return;
    _watchBelow = false;
    for (Transform* child : _children) {
        if (child->_watchSelf || child->_watchBelow) child->NoteChange();
    }
}

uint64_t Transform::version() const {
    uint64_t sum = 0;
    // Own version 3 under a parent at 4 gives 7; a change to either gives 8, so comparing one
    // number covers the whole chain.
    for (const Transform* t = this; t; t = t->_parent) sum += t->_version;
    return sum;
}

}  // namespace Engine
