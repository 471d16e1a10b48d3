#pragma once

namespace Engine {

class ComponentRegistry;

// Registers the input module's scene component types. Input has none yet (it is a World service);
// the app calls this like every module's so later ones need no app change.
void RegisterInputComponents(ComponentRegistry& registry);

} // namespace Engine
