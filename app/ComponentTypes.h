#pragma once

namespace Engine {
class World;
}

// Registers every component type and data type the content may name.
void RegisterGameTypes(Engine::World& world);
