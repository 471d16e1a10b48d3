#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "game/ui/IPointable.h"
#include "game/ui/UIPointer.h"

namespace Engine {
template <class T> class TypeBinding;
}

// Keeps a pool of screen-edge pointers and gives one to each target switched on; each frame a pointer
// stays inside a rectangle of the screen, turns toward its target and fades near it.
class UIPointerManagerBase : public Engine::Component {
public:
    static constexpr int POOL_SIZE = 5;
    static constexpr float DISTANCE_TO_FADE = 3.0f;

    // The placement rectangle in viewport units.
    Engine::Vector2 xOffsetMinMax{0.15f, 0.85f};
    Engine::Vector2 yOffsetMinMax{0.3f, 0.8f};
    Engine::TemplateRef pointerPrefab;
    Engine::Ref<Engine::Camera> mainCam;
    Engine::Ref<Engine::Camera> uiCam;

    // Every switch asked for, in order, with where the target pointed then.
    struct Toggled {
        const IPointable* target;
        Engine::Vector3 position;
        bool value;
    };
    std::vector<Toggled> toggled;

    template <class T> static void RegisterBaseFields(Engine::TypeBinding<T>& b);

    // Where distance and direction are measured from.
    virtual Engine::Vector3 GetReferencePosition() const = 0;

    void TogglePointer(IPointable* target, bool value);
    void OverridePointerIcon(IPointable* target, const std::string& icon);
    static bool IsInViewport(Engine::Vector3 viewportPoint);
    void InitPointerPool();

    // The z angle, in degrees, of a pointer at a target seen from the reference position.
    static float PointerAngle(Engine::Vector3 target, Engine::Vector3 reference);

    // The target's pointer, or null when it has none.
    UIPointer* GetPointer(const IPointable* target) const;
    size_t PoolCount() const { return _pointerPool.size(); }

    void Start() override;
    void Update() override;

private:
    struct Entry {
        IPointable* target = nullptr;
        // The target's object (a plain target's transform); empty when there is nothing to watch.
        std::shared_ptr<Engine::ObjectHandle> owner;
        std::string name;
        Engine::Ref<UIPointer> pointer;
        bool Gone() const { return owner && !owner->alive; }
    };

    UIPointer* MakePointer();
    UIPointer* FreePointer();
    std::vector<Entry>::iterator Find(const IPointable* target);
    void Release(std::vector<Entry>::iterator entry, const char* why);
    void ReleaseGoneTargets();
    void Place(UIPointer& pointer, Engine::Vector3 target) const;

    std::vector<Entry> _pointerMap;
    std::vector<Engine::Ref<UIPointer>> _pointerPool;
};

#include "engine/scene/ComponentRegistry.h"

template <class T> void UIPointerManagerBase::RegisterBaseFields(Engine::TypeBinding<T>& b) {
    b.Field("xOffsetMinMax", &UIPointerManagerBase::xOffsetMinMax)
        .Field("yOffsetMinMax", &UIPointerManagerBase::yOffsetMinMax)
        .Field("pointerPrefab", &UIPointerManagerBase::pointerPrefab);
}
