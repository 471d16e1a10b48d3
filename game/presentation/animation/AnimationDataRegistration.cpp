/*
 * Teaches the asset store to read clip lists, filling each AnimationClipList from its stored clips
 * field. A new member of the struct needs its own line in the reader.
 */
#include "game/presentation/animation/AnimationDataRegistration.h"

#include "game/foundation/data/RegisterRecord.h"
#include "game/presentation/animation/AnimationClipList.h"

void RegisterAnimationData(Engine::AssetStore& assets) {
    RegisterRecord<AnimationClipList>(assets, "AnimationClipList",
                                      [](DataRecordReader& r, AnimationClipList& d, Engine::LoadContext&) {
                                          r.Field("clips", d.clips);
                                      });
}
