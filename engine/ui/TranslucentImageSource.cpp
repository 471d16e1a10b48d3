/*
 * Binds the blur source's settings to their field names, so that loaded data can fill them.
 */
#include "engine/ui/TranslucentImageSource.h"

#include "engine/scene/ComponentRegistry.h"

namespace Engine {

void TranslucentImageSource::RegisterFields(TypeBinding<TranslucentImageSource>& b) {
    // Strength and depth sit inside blurConfig, which a plain member pointer cannot reach into, so
    // lambdas read them.
    b.Field("blurStrength", [](TranslucentImageSource& s, const nlohmann::json& v, LoadContext& ctx) {
         ReadField(v, s.blurConfig.strength, ctx);
     })
        .Field("maxDepth", [](TranslucentImageSource& s, const nlohmann::json& v, LoadContext& ctx) {
            ReadField(v, s.blurConfig.maxDepth, ctx);
        })
        .Field("downsample", &TranslucentImageSource::downsample)
        .Field("maxUpdateRate", &TranslucentImageSource::maxUpdateRate);
}

}  // namespace Engine
