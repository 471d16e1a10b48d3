#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/time/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Engine {
template <class T> class TypeBinding;
}

// One card of the perk choice. Its tier is the last digit of the perk id: one star per tier, a new
// badge at tier 1, the evolution badge and frame at tier 3.
class UIPerk : public Engine::Component {
public:
    bool Selected = false;
    Engine::Ref<Engine::Text> title;
    Engine::Ref<Engine::Text> description;
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Image> secondaryIcon;
    Engine::Ref<Engine::Image> bg;
    Engine::Ref<Engine::Image> field;
    std::vector<Engine::Ref<Engine::GameObject>> stars;
    std::vector<Engine::Ref<Engine::GameObject>> pickEffects;
    Engine::Ref<Engine::GameObject> evol;
    Engine::Ref<Engine::GameObject> newPerk;
    std::string standartImg;
    std::string evoImg;
    Engine::Ref<Engine::GameObject> starVfx;

    static void RegisterFields(Engine::TypeBinding<UIPerk>& b);

    // The digit ending the id; 0 without one.
    static int Tier(const std::string& perkId);

    void Setup(const std::string& perkId, std::function<void(UIPerk*, const std::string&)> onSelection);
    void OnSelection();
    // Empty when no star is shown.
    Engine::Sequence AnimateSelection();
    Engine::Sequence AnimateDeselection();

    const std::string& PerkId() const { return _perkId; }

private:
    Engine::GameObject* LastActiveStar() const;
    Engine::Transform* FirstChild() const;

    std::string _perkId;
    std::function<void(UIPerk*, const std::string&)> _callback;
};
