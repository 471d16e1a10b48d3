/*
 * Forwards each call to whichever engine AudioEngine::Current() returns at that moment; nothing is
 * stored here, so results follow a change of engine.
 */
#include "engine/audio/AudioSettings.h"

#include "engine/audio/AudioEngine.h"

namespace Engine {

double AudioSettings::dspTime() { return AudioEngine::Current().dspTime(); }
int AudioSettings::outputSampleRate() { return AudioEngine::Current().outputSampleRate(); }
AudioConfiguration AudioSettings::GetConfiguration() { return AudioEngine::Current().GetConfiguration(); }
bool AudioSettings::Reset(const AudioConfiguration& config) { return AudioEngine::Current().Reset(config); }

} // namespace Engine
