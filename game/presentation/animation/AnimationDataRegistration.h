#pragma once

namespace Engine {
class AssetStore;
}

// The presentation's data assets: clip lists.
void RegisterAnimationData(Engine::AssetStore& assets);
