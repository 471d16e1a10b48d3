/*
 * Declares the tool store of a character: which types it has acquired, which one is equipped and
 * which one it returns to. Equipping does not check the acquired list, so callers that care ask
 * HasTool first.
 */
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

// The tool models a character holds in its hand, made on first use and then switched on and off.
class CharacterTools : public Engine::Component {
public:
    enum class ToolType : int32_t { Invalid = 0, Axe = 1, Pickaxe = 2, Sickle = 3, Staff = 4 };

    bool HasTool(ToolType type) const;
    void AddTool(ToolType type);
    void AddAllTools();
    void SetDefaultTool(ToolType type) { _defaultTool = type; }
    void SetHolderBone(Engine::Transform* holder) { _toolHolder = holder; }
    void EquipTool(ToolType type);
    void EquipDefaultTool();
    void UnequipTools();
    // Compares types, not models. It is false at first, as nothing is equipped and the default is
    // the staff, so an idle character draws the staff after the delay.
    bool DefaultToolEquipped() const { return _equippedTool == _defaultTool; }
    bool GetCachedTool(ToolType type, Engine::GameObject*& out) const;

    ToolType EquippedTool() const { return _equippedTool; }
    ToolType DefaultTool() const { return _defaultTool; }
    const std::vector<ToolType>& AcquiredTools() const { return _acquiredTools; }

private:
    // Models stay here while hidden, so changing tools does not create them again.
    std::map<ToolType, Engine::Ref<Engine::GameObject>> _cachedTools;
    Engine::Ref<Engine::Transform> _toolHolder;
    ToolType _equippedTool = ToolType::Invalid;
    ToolType _defaultTool = ToolType::Staff;
    std::vector<ToolType> _acquiredTools{ToolType::Axe, ToolType::Pickaxe, ToolType::Sickle};
};

using ToolType = CharacterTools::ToolType;
