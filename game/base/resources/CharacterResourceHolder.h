#pragma once

#include <vector>

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

// A farmer's carried stack: lays its item models out in centred columns and tells where the next
// item lands.
class CharacterResourceHolder : public Engine::Component {
public:
    float spacing = 0.0f;
    // Items per column.
    int maxHeight = 3;

    static void RegisterFields(Engine::TypeBinding<CharacterResourceHolder>& b);

    // The top centre of the items' combined bounds; the holder's own position when it holds none.
    Engine::Vector3 GetTopPosition() const;

    void Update() override;

private:
    void Layout();

    std::vector<int> _lastChildHashes;
    int _lastChildCount = 0;
};
