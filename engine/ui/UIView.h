#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Color.h"

namespace Engine {

class World;
class GameObject;
class Text;
class Image;

// A read-only look at every widget, for the window backend to draw and for dumps: one entry per
// object with a rect or an interface component, in hierarchy order, active or not.
struct UIElementView {
    const GameObject* object = nullptr;
    std::string path;  // names joined by "/"
    bool active = false;
    // On the screen in pixels, origin bottom-left: the bounds of the rect's projected corners.
    Rect screen;
    float alpha = 1.0f;
    bool interactable = true;
    std::optional<std::string> canvas;  // the render mode's name, on canvas objects
    int sortingOrder = 0;
    std::optional<Color> color;
    const Image* image = nullptr;
    const Text* text = nullptr;
    std::optional<bool> isOn;
};

class UIView {
public:
    static std::vector<UIElementView> Collect(const World& world);
    // One JSON line per element: path, active, screen [x, y, w, h], alpha, interactable, and when
    // present canvas, text, sprite, fill, isOn.
    static std::string DumpLines(const World& world);
};

}  // namespace Engine
