#pragma once

namespace Engine {
class AssetStore;
}

// The sound data records: "SoundEffect", "SoundSettings3D", "SoundGroup" and the registry "Sounds".
void RegisterSoundData(Engine::AssetStore& assets);
