/*
 * Keeps one model per tool type and shows the equipped one. EquipTool makes a model when it is
 * first needed, hides the others and switches it on; later calls reuse it. The holder should be
 * set beforehand, as it becomes the parent of new models and decides how hiding works.
 */
#include "game/base/character/CharacterTools.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/core/The.h"

bool CharacterTools::HasTool(ToolType type) const {
    return std::find(_acquiredTools.begin(), _acquiredTools.end(), type) != _acquiredTools.end();
}

void CharacterTools::AddTool(ToolType type) {
    // Keeps a tool from being listed twice.
    if (!HasTool(type)) _acquiredTools.push_back(type);
}

void CharacterTools::AddAllTools() {
    for (ToolType type :
         {ToolType::Invalid, ToolType::Axe, ToolType::Pickaxe, ToolType::Sickle, ToolType::Staff})
        _acquiredTools.push_back(type);
}

void CharacterTools::EquipTool(ToolType type) {
    if (!_cachedTools[type]) {
        // The test above creates an empty entry for an unknown type. It is removed so that a tool
        // without a prefab leaves nothing in the cache.
        _cachedTools.erase(type);
        const GameResourcesData* data = The::Resources ? The::Resources->database.get() : nullptr;
        const ToolData* tool = data ? data->GetToolData(type) : nullptr;
        // Only the first visual of a tool is used.
        if (tool && !tool->toolVisuals.empty() && tool->toolVisuals.front().prefab)
            _cachedTools[type] = world().Instantiate(*tool->toolVisuals.front().prefab, _toolHolder.Get());
    }
    // Hiding comes before showing, since it would switch off the new model too.
    UnequipTools();
    auto it = _cachedTools.find(type);
    if (it != _cachedTools.end() && it->second) it->second->SetActive(true);
    // Recorded even if no model exists, so the default tool counts as equipped without a visual.
    _equippedTool = type;
}

void CharacterTools::EquipDefaultTool() {
    if (_defaultTool == ToolType::Invalid)
        UnequipTools();
    else
        EquipTool(_defaultTool);
}

void CharacterTools::UnequipTools() {
    if (!_toolHolder) {
        // Without a holder bone the models sit at the root; only ours are switched off.
        for (auto& [type, model] : _cachedTools)
            if (model) model->SetActive(false);
        return;
    }
    Engine::GameObject& holder = _toolHolder->gameObject();
    // Switches off all children of the holder, including objects that were not made here.
    for (size_t i = 0; i < holder.ChildCount(); ++i) holder.ChildObject(i)->SetActive(false);
}

// Only looks up: a tool that was never equipped gives false and a null pointer, and no model is
// made.
bool CharacterTools::GetCachedTool(ToolType type, Engine::GameObject*& out) const {
    auto it = _cachedTools.find(type);
    out = it == _cachedTools.end() ? nullptr : it->second.Get();
    return out != nullptr;
}
