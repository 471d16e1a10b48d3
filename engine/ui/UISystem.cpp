/*
 * Keeps the lists of a world's canvases, graphics and layout groups, and brings their layout up to
 * date from the world's Draw hook. Components add and remove themselves as raw pointers, while
 * dirty roots are held as Refs and checked before use. Each update places canvases first, so that
 * layout works from their current rects.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {
template <class T>
void Erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

UISystem::UISystem(World& world) : _world(world) {
    // The hook captures this, so the destructor has to remove it.
    _hook = _world.AddHook(FrameSlot::Draw, [this] { UpdateCanvases(); });
}

UISystem::~UISystem() { _world.RemoveHook(_hook); }

UISystem* UISystem::Find() {
    World* world = World::CurrentOrNull();
    return world ? world->FindService<UISystem>() : nullptr;
}

void UISystem::AddCanvas(Canvas* canvas) {
    _canvases.push_back(canvas);
    ++_stamp;
}
void UISystem::RemoveCanvas(Canvas* canvas) {
    Erase(_canvases, canvas);
    ++_stamp;
}
void UISystem::AddGraphic(Graphic* graphic) { _graphics.push_back(graphic); }
void UISystem::RemoveGraphic(Graphic* graphic) { Erase(_graphics, graphic); }
void UISystem::AddLayoutGroup(LayoutGroup* group) { _groups.push_back(group); }
void UISystem::RemoveLayoutGroup(LayoutGroup* group) { Erase(_groups, group); }

void UISystem::PlaceCanvases() {
    // Walks a copy, so the loop stays valid if placing a canvas changes the list.
    for (Canvas* canvas : std::vector<Canvas*>(_canvases)) canvas->Place();
}

void UISystem::MarkForRebuild(RectTransform& root) {
    // Marking a root twice still rebuilds it once.
    for (auto& r : _dirty)
        if (r.Get() == &root) return;
    _dirty.emplace_back(&root);
}

void UISystem::RebuildDirty() {
    // Children added, removed or reordered, and changed group settings, are noticed here.
    for (LayoutGroup* group : _groups) group->CheckForChanges();
    if (_dirty.empty()) return;
    // The list is taken over first, so roots marked during a rebuild wait for the next call
    // instead of disturbing this loop.
    auto dirty = std::move(_dirty);
    _dirty.clear();
    for (auto& root : dirty) {
        RectTransform* r = root.Get();
        if (r && r->gameObject().activeInHierarchy()) LayoutRebuilder::Rebuild(*r);
    }
}

void UISystem::UpdateCanvases() {
    PlaceCanvases();
    RebuildDirty();
}

}  // namespace Engine
