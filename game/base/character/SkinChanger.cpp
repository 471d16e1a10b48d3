/*
 * Binds the four part renderers and the private visual id to their field names.
 */
#include "game/base/character/SkinChanger.h"

void SkinChanger::RegisterFields(Engine::TypeBinding<SkinChanger>& b) {
    b.Field("eyes", &SkinChanger::eyes)
        .Field("head", &SkinChanger::head)
        .Field("body", &SkinChanger::body)
        .Field("legs", &SkinChanger::legs)
        .Field("visualId", &SkinChanger::_visualId);
}
