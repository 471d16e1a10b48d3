#pragma once

#include "engine/core/Vector.h"
#include "game/ui/UIPointerManagerBase.h"

namespace Engine {
template <class T> class TypeBinding;
}

// The scene's pointers, measured from the player's character.
class UIPointerManager : public UIPointerManagerBase {
public:
    static void RegisterFields(Engine::TypeBinding<UIPointerManager>& b) { RegisterBaseFields(b); }

    // The character's position; the origin while there is none.
    Engine::Vector3 GetReferencePosition() const override;
};
