/*
 * Teaches the asset store to load the sound records by giving it one reader callback per record
 * type. Each callback binds record keys to struct members, and those for effects and 3D settings
 * then report out-of-range values through the load context. The registry record takes its effect
 * keys from Sounds::EffectFields, so that table and the loader cannot drift apart.
 */
#include "game/presentation/sound/SoundDataRegistration.h"

#include <filesystem>
#include <string>

#include "engine/scene/AssetStore.h"
#include "game/foundation/data/DataRecordReader.h"
#include "game/foundation/data/RegisterRecord.h"
#include "game/presentation/sound/SoundGroup.h"
#include "game/presentation/sound/SoundSettings3D.h"
#include "game/presentation/sound/Sounds.h"

namespace {

using Engine::LoadContext;
using Json = nlohmann::json;

}  // namespace

void RegisterSoundData(Engine::AssetStore& assets) {
    RegisterRecord<SoundEffect>(assets, "SoundEffect", [](DataRecordReader& r, SoundEffect& e, LoadContext& ctx) {
        // The name comes from the file and not from a field: a record in click.json is called
        // "click" in the log messages.
        e.name = std::filesystem::path(ctx.file()).stem().string();
        r.Field("disabledMuted", e.disabledMuted)
            .Field("mixerAttach", e.mixerAttach)
            .Field("volume", e.volume)
            .Field("loop", e.loop)
            .Field("minDelay", e.minDelay)
            .Field("concurrentLimit", e.concurrentLimit)
            .Field("maxConcurrentSounds", e.maxConcurrentSounds)
            .Field("sequentialResetTime", e.sequentialResetTime)
            .Field("mode", e.mode)
            .Field("clips", e.clips)
            .Field("pitchRange", e.pitchRange)
            .Field("pitch", e.pitch)
            .Field("pitchSlider", e.pitchSlider)
            .Field("playDelayed", e.playDelayed)
            .Field("playDelayedSlider", e.playDelayedSlider)
            .Field("priority", e.priority)
            .Field("soundSettings3D", e.soundSettings3D);
        // An enum can hold integers that have no named value, so the range is checked here. A mode
        // of 3 would match no case in PickClipIndex and act as Random.
        if (static_cast<int>(e.mode) < 0 || static_cast<int>(e.mode) > 2) ctx.Fail("mode must be 0, 1 or 2");
        // A value outside the range would skip the DontPlay test in both play methods.
        if (static_cast<int>(e.concurrentLimit) < 0 || static_cast<int>(e.concurrentLimit) > 2)
            ctx.Fail("concurrentLimit must be 0, 1 or 2");
        // Zero is accepted; only negative limits are reported.
        if (e.maxConcurrentSounds < 0) ctx.Fail("maxConcurrentSounds must not be negative");
    });
    RegisterRecord<SoundSettings3D>(
        assets, "SoundSettings3D", [](DataRecordReader& r, SoundSettings3D& s, LoadContext& ctx) {
            r.Field("dopplerLevel", s.dopplerLevel)
                .Field("spread", s.spread)
                .Field("blend", s.blend)
                .Field("minDistance", s.minDistance)
                .Field("maxDistance", s.maxDistance)
                .Field("rolloffMode", s.rolloffMode)
                .Field("useCustomVolumeCurves", s.useCustomVolumeCurves)
                .Field("volumeCurve", s.volumeCurve)
                .Field("spreadCurve", s.spreadCurve)
                .Field("spatialBlendCurve", s.spatialBlendCurve);
            // The rolloff mode is handed to the source as it stands, so a bad number has to be
            // caught at load time.
            if (static_cast<int>(s.rolloffMode) < 0 || static_cast<int>(s.rolloffMode) > 2)
                ctx.Fail("rolloffMode must be 0, 1 or 2");
        });
    // Nothing is range-checked here, and unset entries in the list are skipped when the group
    // plays.
    RegisterRecord<SoundGroup>(assets, "SoundGroup", [](DataRecordReader& r, SoundGroup& g, LoadContext&) {
        r.Field("soundEffects", g.soundEffects).Field("volume", g.volume);
    });
    RegisterRecord<Sounds>(assets, "Sounds", [](DataRecordReader& r, Sounds& s, LoadContext&) {
        r.Field("mixer", s.mixer);
        // The string in each pair is the record key and the member pointer says where the effect
        // goes, so an effect added to the table loads without a change here.
        for (const auto& [name, member] : Sounds::EffectFields()) r.Field(name, s.*member);
        // The voice lists are vectors, which the table of single references cannot hold, so they
        // are bound by hand.
        r.Field("enableVoiceOnWinLose", s.enableVoiceOnWinLose)
            .Field("enableVoiceAttackDefend", s.enableVoiceAttackDefend)
            .Field("victoryVoice", s.victoryVoice)
            .Field("defeatVoice", s.defeatVoice);
    });
}
