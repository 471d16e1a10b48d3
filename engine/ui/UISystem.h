#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Object.h"

namespace Engine {

class World;
class Canvas;
class Graphic;
class LayoutGroup;
class RectTransform;

// The enabled canvases, graphics and layout groups of one world (a World service, made by the first
// UI component enabled). Its Draw hook places the screen-space canvases, then rebuilds the dirty
// layout roots once each.
class UISystem {
public:
    explicit UISystem(World& world);
    ~UISystem();
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    // The current world's system, or null when no UI component was ever enabled there.
    static UISystem* Find();

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    void AddGraphic(Graphic* graphic);
    void RemoveGraphic(Graphic* graphic);
    void AddLayoutGroup(LayoutGroup* group);
    void RemoveLayoutGroup(LayoutGroup* group);
    // Grows whenever canvases or raycasters come or go; hit-test caches key on it.
    uint64_t structureStamp() const { return _stamp; }
    void TouchStructure() { ++_stamp; }
    // In the order they were enabled.
    const std::vector<Canvas*>& canvases() const { return _canvases; }
    const std::vector<Graphic*>& graphics() const { return _graphics; }

    // Screen-space root canvases take the screen's size and the camera's pose; cheap when nothing moved.
    void PlaceCanvases();
    void MarkForRebuild(RectTransform& root);
    void RebuildDirty();
    // Placement, then layout: the Draw hook and Canvas::ForceUpdateCanvases.
    void UpdateCanvases();

private:
    World& _world;
    int _hook = 0;
    std::vector<Canvas*> _canvases;
    std::vector<Graphic*> _graphics;
    std::vector<LayoutGroup*> _groups;
    std::vector<Ref<RectTransform>> _dirty;
    uint64_t _stamp = 1;
};

}  // namespace Engine
