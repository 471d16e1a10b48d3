#pragma once

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"

// Gives farmers and worshippers their bodies from one pool of templates shared by the whole run, so
// bodies do not repeat until every template has been used.
class FollowerCreator {
public:
    static std::vector<Engine::TemplateRef> unusedVisuals;

    // A random unused body under `parent`; null, with an error, when the data has no bodies.
    static Engine::GameObject* CreateBody(Engine::Transform* parent);
    // Farmer bodies first, then worshipper bodies.
    static void RefreshVisualList();

    static void ResetForTests() { unusedVisuals.clear(); }
};
