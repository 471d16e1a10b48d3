#pragma once

#include "engine/core/Vector.h"
#include "engine/nav/StraightPathAgent.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/time/Routine.h"

// A pooled particle that follows a straight path and parks itself at the end.
class PathParticle : public Engine::Component {
public:
    Engine::Ref<Engine::StraightPathAgent> _aiLerp;

    void Awake() override;
    void Init(Engine::TemplateRef prefab) { _prefab = std::move(prefab); }
    void MoveTo(Engine::Vector3 origin, Engine::Vector3 destination);

private:
    Engine::Routine Follow(Engine::Vector3 destination);
    Engine::TemplateRef _prefab;
};
