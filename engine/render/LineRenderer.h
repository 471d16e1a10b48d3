#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/render/Renderer.h"

namespace Engine {

// A polyline with widths and colours at its two ends, in world space or the object's own space.
class LineRenderer : public Renderer {
public:
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool useWorldSpace = true;
    bool loop = false;

    static void RegisterFields(TypeBinding<LineRenderer>& b);

    int positionCount() const { return static_cast<int>(_positions.size()); }
    // Growing keeps the points there are and adds ones at the origin.
    void SetPositionCount(int count);
    // An index outside 0..positionCount-1 is ignored with a warning (reads give the origin).
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& positions) { _positions = positions; }
    const std::vector<Vector3>& positions() const { return _positions; }

private:
    std::vector<Vector3> _positions;
};

} // namespace Engine
