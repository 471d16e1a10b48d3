#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {
class Finger;
}

// Flies ten gold icons from the world origin to the inventory's gold row on every finger down; the
// row counts them up and shows the saved amount again after the last.
class FlyingResourceTester : public Engine::Component {
public:
    static constexpr int IconCount = 10;

    static void RegisterFields(Engine::TypeBinding<FlyingResourceTester>&) {}

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnFingerDown(const Engine::Finger& finger);

    int _fingerDownId = 0;
};
