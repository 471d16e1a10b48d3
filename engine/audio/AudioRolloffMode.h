#pragma once

namespace Engine {

// How a positional source fades with distance.
enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };

// Which custom curve of a source is meant.
enum class AudioSourceCurveType { CustomRolloff = 0, SpatialBlend = 1, ReverbZoneMix = 2, Spread = 3 };

} // namespace Engine
