#pragma once

namespace Engine {
class ComponentRegistry;
}

// The sound and music components scene files can use.
void RegisterPresentationComponents(Engine::ComponentRegistry& registry);
