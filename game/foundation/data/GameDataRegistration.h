#pragma once

namespace Engine {
class AssetStore;
class ComponentRegistry;
} // namespace Engine

// Every data record type of content/data, by the name its files give in "type".
void RegisterGameData(Engine::AssetStore& assets);
// The scene components of the game data.
void RegisterDataComponents(Engine::ComponentRegistry& registry);
