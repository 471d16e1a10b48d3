#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Engine {
template <class T> class TypeBinding;
}
class StatusEffect;

// A chip showing one status effect of a unit: its letter, remaining time and progress to the next tick.
class UIStatusEffect : public Engine::Component {
public:
    Engine::Ref<Engine::Text> letterAsIcon;
    Engine::Ref<Engine::Text> detailLabel;
    Engine::Ref<Engine::Image> imageProgress;
    Engine::Ref<Engine::Image> tickProgress;

    static void RegisterFields(Engine::TypeBinding<UIStatusEffect>& b);

    // The chip does not own the effect; its holder removes the chip before the effect goes.
    void Setup(StatusEffect* effect, bool detailed);
    void Update() override;

private:
    bool _detailed = false;
    StatusEffect* _effect = nullptr;
};
